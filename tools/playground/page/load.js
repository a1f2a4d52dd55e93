// One load of the plug-in: a fresh WebAssembly module (the plug-in with the stand-in), and all
// that belongs to it (its last answer, the controls held in it, the vehicle driven, the game
// time not yet run). A new load is a new Load; the workspace outlives it.
import { $ } from './dom.js';
import { showMeshReports } from './meshes.js';
import { clearLog, log, showProblems } from './panel.js';
import { playFrameAudio } from './sound.js';
import { workspace } from './workspace.js';

export const CONFIG_PATH = '/input/vehicleconfig.json';
export const SOUND_FOLDER = '/input/sounds';
const FRAME_MS = 16;          // the stand-in's frame step
const MOST_FRAMES_A_DRAW = 4; // a page that fell behind skips time rather than freezing
const SPAWN_FRAMES = 600;     // ten seconds of game time: the assets load within five, or never
const MENU_HEADER = 'generic_textures/menu_header_1a';

export const timing = { frames: 0, moduleMs: 0 };

export class Load {
    constructor(module) {
        this.module = module;   // null once it stopped
        this.answer = null;     // the last frame's answer
        this.firstTick = 0;
        this.drivenName = null; // the vehicle last chosen in the menu (the plug-in's log names it)
        this.usingKeyboard = true;
        // A control is held while any source holds it: a key, a pad button, a stick direction.
        this.holders = new Map();            // control -> the sources that hold it now
        this.held = new Set();               // controls the page holds now
        this.releaseAfterFrame = new Set();  // let go before any frame saw them: held for one frame
        this.pressedSinceFrame = new Set();
        this.padHeld = new Set();  // 'button:N' and 'stick:AXIS:DIRECTION' held at the last look
        this.carried = 0;          // page time not yet run as game frames
        this.types = null;         // the spawn page's types, as the module first answered them
    }

    get running() {
        return this.module !== null;
    }

    // What the plug-in printed, for the page's log; a vehicle chosen is the one driven now.
    heard(text) {
        const selected = /Vehicle selected: (.*)$/.exec(text);
        if (selected) this.drivenName = selected[1];
    }

    trap(error) {
        this.module = null;
        const text = error && error.message ? error.message : String(error);
        $('trapText').textContent = text;
        $('trap').classList.add('shown');
        log(`playground: the module stopped: ${text}`);
    }

    // Calls into the module, turning a trap (or an abort) into the page's message.
    guarded(work) {
        if (!this.module) return undefined;
        try {
            return work(this.module);
        } catch (error) {
            this.trap(error);
            return undefined;
        }
    }

    setControl(name, on) {
        this.guarded((m) => m.ccall('playground_control', null, ['string', 'number'], [name, on ? 1 : 0]));
    }

    key(vk, down) {
        this.guarded((m) => m._playground_key(vk, down ? 1 : 0));
    }

    hold(source, control) {
        if (!this.holders.has(control)) this.holders.set(control, new Set());
        this.holders.get(control).add(source);
        if (this.held.has(control)) return;
        this.held.add(control);
        this.pressedSinceFrame.add(control);
        this.releaseAfterFrame.delete(control);
        this.setControl(control, true);
    }

    letGo(source, control) {
        const by = this.holders.get(control);
        if (!by || !by.delete(source) || by.size > 0 || !this.held.has(control)) return;
        this.held.delete(control);
        // A press and release between two frames is a tap: the game sees it for one frame.
        if (this.pressedSinceFrame.has(control)) this.releaseAfterFrame.add(control);
        else this.setControl(control, false);
    }

    letGoAll(sourcePrefix) {
        for (const [control, by] of this.holders) {
            for (const source of [...by]) if (source.startsWith(sourcePrefix)) this.letGo(source, control);
        }
    }

    // The plug-in reads its menu from the pad's controls while the player uses a pad.
    useKeyboard(keyboard) {
        if (keyboard === this.usingKeyboard) return;
        this.usingKeyboard = keyboard;
        this.guarded((m) => m._playground_keyboard(keyboard ? 1 : 0));
    }

    // The spawn page as the plug-in lists it now: each type in the menu's order, with what its
    // kind does and its vehicles in the page's order.
    menu() {
        return this.guarded((m) => {
            m._playground_menu();
            return JSON.parse(m.UTF8ToString(m._playground_result()));
        }) ?? [];
    }

    // The page's world has land about the spawn point and water past a shore behind it: this
    // takes the player, on foot, into the shallows, where a boat can be built.
    toShallows() {
        this.guarded((m) => {
            if (m._playground_to_shallows()) log('playground: the player waded into the shallows, where a boat can be built');
        });
    }

    // What the module answers of a type (its handling, flight, turret), or null.
    typeInfo(type) {
        if (!this.types) {
            const types = this.menu();
            if (types.length) this.types = types;
        }
        return this.types?.find((t) => t.type === type) ?? null;
    }

    // Runs one frame of the module and keeps its answer; answers the rule of the game the
    // plug-in broke in it, if any, as the error to show.
    advance(m) {
        m._playground_frame();
        const answer = JSON.parse(m.UTF8ToString(m._playground_result()));
        if (!this.firstTick) this.firstTick = answer.world.tick;
        this.answer = answer;
        return answer.failures && answer.failures.length
            ? new Error(`the stand-in caught the plug-in breaking a rule of the game: ${answer.failures.join('; ')}`) : null;
    }

    runFrame() {
        this.guarded((m) => {
            const t0 = performance.now();
            const broken = this.advance(m);
            timing.moduleMs += performance.now() - t0;
            timing.frames += 1;
            playFrameAudio(m);
            this.pressedSinceFrame.clear();
            for (const control of this.releaseAfterFrame) this.setControl(control, false);
            this.releaseAfterFrame.clear();
            if (broken) this.trap(broken);
        });
    }

    // The game frames the page time since the last draw makes, a few at most.
    catchUp(elapsedMs) {
        this.carried += elapsedMs;
        let n = 0;
        while (this.carried >= FRAME_MS && n < MOST_FRAMES_A_DRAW && this.module) {
            this.runFrame();
            this.carried -= FRAME_MS;
            ++n;
        }
        if (n === MOST_FRAMES_A_DRAW) this.carried = 0;
    }

    // The vehicle spawned as the player spawns it: F7, "Spawn Vehicle", its type's row, its own
    // row, each where the plug-in's menu lists it, in frames run at once; then the menu open or
    // closed as asked.
    spawnByName(name, menuOpen = false) {
        this.guarded((m) => {
            const frame = () => {
                const broken = this.advance(m);
                if (broken) throw broken;
            };
            const frames = (n) => { for (let i = 0; i < n; ++i) frame(); };
            frames(3);
            const types = this.menu();
            const typeRow = types.findIndex((t) => t.vehicles.includes(name));
            if (typeRow < 0) {
                log(`playground: "${name}" is not in the file as a vehicle of a known type any more; nothing spawned`);
                return;
            }
            const row = types[typeRow].vehicles.indexOf(name);
            // A boat is built only with the player in water.
            if (types[typeRow].needsWater) this.toShallows();
            const tap = (control) => {
                this.setControl(control, true);
                frame();
                this.setControl(control, false);
                frame();
            };
            const f7 = () => {
                m._playground_key(0x76, 1);
                m._playground_key(0x76, 0);
                frames(2);
            };
            f7();
            tap('INPUT_GAME_MENU_ACCEPT');  // "Spawn Vehicle"
            for (let i = 0; i < typeRow; ++i) tap('INPUT_GAME_MENU_DOWN');
            tap('INPUT_GAME_MENU_ACCEPT');
            for (let i = 0; i < row; ++i) tap('INPUT_GAME_MENU_DOWN');
            tap('INPUT_GAME_MENU_ACCEPT');
            // Standing once the player sits in it: the driver figure rides on the body.
            const seated = () => this.answer.world.entities.some((e) => e.role === 'driver');
            for (let i = 0; i < SPAWN_FRAMES && !seated(); ++i) frame();
            if (!seated()) log(`playground: "${name}" did not stand again within ${SPAWN_FRAMES} frames`);
            // Only now: the menu waits for the models in the routine that reads F7, and a press
            // older than the plug-in's toggle window by then is not a toggle.
            for (let i = 0; i < 2 && menuShown(this.answer) !== menuOpen; ++i) f7();
        });
    }
}

// Whether the frame's HUD shows the plug-in's menu: its header is drawn on every page of it.
export function menuShown(answer) {
    return Boolean(answer?.hud?.items?.some((h) => h.sprite === MENU_HEADER));
}

function writeInputs(m) {
    m.FS.mkdirTree(SOUND_FOLDER);
    m.FS.writeFile(CONFIG_PATH, workspace.text);
    for (const sound of workspace.soundFiles) m.FS.writeFile(`${SOUND_FOLDER}/${sound.name}`, sound.bytes);
}

// Every mesh picked is one of the author's own props: the module's game has them, and the
// checker takes them for theirs.
function declareMeshes(m) {
    m.ccall('playground_own_models', null, ['string'], [[...workspace.meshes.keys()].join('\n')]);
}

// The checker's findings on the file as the author wrote it, "file:line: message" each.
function checkConfig(m) {
    const shownAs = workspace.shownAs;
    const result = JSON.parse(m.ccall('playground_check', 'string', ['string', 'string', 'string'],
        [CONFIG_PATH, workspace.soundFiles.length ? SOUND_FOLDER : '', shownAs]));
    // A sound file the folder lacks is no fault of the configuration: it has its own lines.
    const ofFile = result.findings.filter((f) => f.code !== 'sound-file');
    const lines = ofFile.map((f) => `${shownAs}${f.line ? `:${f.line}` : ''}: ${f.severity === 'warning' ? 'warning: ' : ''}${f.message}`);
    // The checker names the file where the module keeps it; the author knows it by its name.
    if (result.status === 2) lines.unshift(result.unreadable.replaceAll(CONFIG_PATH, shownAs));
    const sounds = result.findings.filter((f) => f.code === 'sound-file').map(soundLine);
    showProblems(ofFile.some((f) => f.severity === 'error') || result.status === 2
        ? `${shownAs} has problems (the plug-in goes on without what it cannot read):` : `${shownAs}: warnings`, lines, sounds);
}

// The checker's line on a clip ('sound type "x": /input/sounds/xstop.wav: no such file') in
// the author's terms: the file to add to the sound folder they picked from, by its own name.
export function soundLine(finding) {
    const found = /^sound type ("[^"]*"): (.*?): (.*)$/.exec(finding.message);
    if (!found) return finding.message.replaceAll(`${SOUND_FOLDER}/`, '');
    const [, type, path, problem] = found;
    const file = path.slice(path.lastIndexOf('/') + 1);
    return problem === 'no such file'
        ? `add ${file} to the sound folder (sound type ${type} plays it)`
        : `${file} in the sound folder (sound type ${type}): ${problem}`;
}

let current = null;  // the load the page shows and drives; null before the first
let loads = 0;       // loads started, for the tests to wait on
export const currentLoad = () => current;
export const loadCount = () => loads;

// The meshes picked changed: the running load's game and checker take them.
export function meshesChanged() {
    if (!current?.running) return;
    current.guarded(declareMeshes);
    current.guarded(checkConfig);
}

// A module is made ahead of its need while the author looks at the last one: an edit's new
// load then only waits for the plug-in, not for the WebAssembly to be compiled.
let spareModule = null;
function newModule() {
    return createPlaygroundModule({
        print: (text) => {
            current?.heard(text);
            log(text);
        },
        printErr: (text) => log(text),
        onAbort: (what) => current?.trap(new Error(`aborted: ${what}`)),
    });
}
async function makeModule() {
    const m = await (spareModule || newModule());
    spareModule = null;
    writeInputs(m);
    return m;
}
function prepareSpareModule() {
    if (spareModule) return;
    spareModule = newModule();
    spareModule.catch(() => { spareModule = null; });
}

// Starts the plug-in afresh in a new module with the workspace as it is now; given a vehicle's
// name, spawns it again through the menu, as the player would, before the page draws again,
// and leaves the menu open only if it was open.
export async function start(respawnName = null) {
    // The vehicle stands again with the menu as the author left it.
    const menuOpen = Boolean(respawnName) && menuShown(current?.answer);
    if (current) current.module = null;
    $('trap').classList.remove('shown');
    clearLog();
    const sounds = workspace.soundFiles.length;
    log(`playground: loading the plug-in with ${workspace.name}${sounds ? ` and ${sounds} sound file(s)` : ''}`);
    $('source').textContent = workspace.name;
    let m;
    try {
        m = await makeModule();
    } catch (error) {
        (current ?? new Load(null)).trap(error);
        return;
    }
    const load = new Load(m);
    current = load;
    load.guarded(declareMeshes);
    load.guarded(checkConfig);
    // What each mesh is drawn for follows the text as it is now.
    showMeshReports();
    load.guarded((mod) => {
        const hud = $('hud');
        mod.ccall('playground_start', null, ['number', 'number', 'string', 'string'],
            [Math.max(320, hud.clientWidth), Math.max(240, hud.clientHeight), CONFIG_PATH, sounds ? SOUND_FOLDER : '']);
        const answer = JSON.parse(mod.UTF8ToString(mod._playground_result()));
        if (!answer.loaded) load.trap(new Error(`the plug-in did not load: ${answer.failures.join('; ')}`));
    });
    if (respawnName) load.spawnByName(respawnName, menuOpen);
    loads += 1;
    setTimeout(prepareSpareModule, 0);
}

// A session script played whole in a module of its own, as addon-sim plays it: the world log
// and its outcome, and the time it took.
export async function playSession(script, config, logWorld) {
    const m = await createPlaygroundModule({ print: () => {}, printErr: (text) => log(text) });
    m.FS.mkdirTree(SOUND_FOLDER);
    m.FS.writeFile(CONFIG_PATH, config);
    m.FS.writeFile('/input/session.txt', script);
    const t0 = performance.now();
    m.ccall('playground_play_script', null, ['string', 'string', 'string', 'number', 'number', 'number'],
        ['/input/session.txt', CONFIG_PATH, '', 1920, 1080, logWorld ? 1 : 0]);
    const ms = performance.now() - t0;
    return { text: m.UTF8ToString(m._playground_result()), ms };
}
