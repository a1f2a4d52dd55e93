// The playground page: the plug-in and the stand-in, built to WebAssembly (the module's
// factory, createPlaygroundModule, is embedded in the page), driven a frame at a time by the
// keyboard, drawn with the 3D viewer's own world view and the HUD record on a canvas above it.
//
// A module is one load of the plug-in: "Reload" makes a new one, so the plug-in starts from
// its values at load with the file as it is now, as a restarted game would.
//
// It is also the author's workshop: their own meshes drawn in place of the role shapes, a part
// clicked and placed by number or by handle, each change written into the author's text where
// the number stands and tried at once in a fresh load with the same vehicle spawned again, and
// the text saved back with every other byte as it was.
import * as THREE from 'three';
import { GLTFLoader } from 'three/gltf';
import { OBJLoader } from 'three/obj';
import { TransformControls } from 'three/transform';
import { applyEdits, modify } from 'jsonc-parser';
import { createWorldView, E, pick } from 'viewer/world-view';
import { compactFrame, interner } from 'viewer/compact';

const FRAME_MS = 16;          // the stand-in's frame step
const MOST_FRAMES_A_DRAW = 4; // a page that fell behind skips time rather than freezing
const CONFIG_PATH = '/input/vehicleconfig.json';
const SOUND_FOLDER = '/input/sounds';
const MPH_PER_MPS = 2.236936;

// The keyboard and the pad as the game maps them to its controls. A key goes to the plug-in's
// keyboard handler as a key message (virtual-key code) and holds its controls while it is down;
// a pad button (the browser's standard layout: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 6 LT, 7 RT,
// 8 View, 11 right stick press, 12-15 the D-pad) or a stick direction holds the same controls.
// What each does is said per kind of vehicle, as the plug-in's handling reads them; a kind a
// row does not name takes its `all`, and a missing `all` means the plug-in does nothing with it.
const KEYS = [
    { code: 'F7', vk: 0x76, label: 'F7', pad: 'hold RB, press D-pad right', what: { all: 'opens and closes the menu' } },
    { code: 'ArrowUp', vk: 0x26, label: '\u2191', controls: ['INPUT_GAME_MENU_UP'], pad: 'D-pad up', what: { all: 'menu: up' } },
    { code: 'ArrowDown', vk: 0x28, label: '\u2193', controls: ['INPUT_GAME_MENU_DOWN'], pad: 'D-pad down', what: { all: 'menu: down' } },
    { code: 'Enter', vk: 0x0d, label: 'Enter', controls: ['INPUT_GAME_MENU_ACCEPT'], pad: 'A', what: { all: 'menu: choose' } },
    { code: 'Backspace', vk: 0x08, label: 'Backspace', controls: ['INPUT_GAME_MENU_CANCEL'], pad: 'B', what: { all: 'menu: back' } },
    {
        code: 'KeyW', vk: 0x57, label: 'W', controls: ['INPUT_MOVE_UP_ONLY'], pad: 'left stick up',
        what: {
            ground: 'throttle, up to the entry\'s topSpeed (with the engine running)', tank: 'throttle, up to the entry\'s topSpeed',
            boat: 'throttle, up to the boat\'s limit (not while S is held)', plane: 'nothing: a plane has no pitch control',
            heli: 'tips the nose down (below 20 mph)', cargobob: 'tips the nose down (below 20 mph)', osprey: 'tips the nose down (below 20 mph)',
        },
    },
    {
        code: 'KeyS', vk: 0x53, label: 'S', controls: ['INPUT_MOVE_DOWN_ONLY'], pad: 'left stick down',
        what: {
            ground: 'brakes, then reverses; the brake lights show', tank: 'brakes, then reverses', boat: 'holds the throttle back',
            plane: 'nothing: a plane has no brake', heli: 'tips the nose up (below 20 mph)', cargobob: 'tips the nose up (below 20 mph)',
            osprey: 'tips the nose up (below 20 mph)',
        },
    },
    {
        code: 'KeyA', vk: 0x41, label: 'A', controls: ['INPUT_MOVE_LEFT_ONLY'], pad: 'left stick left',
        what: {
            ground: 'steers left', tank: 'steers left', boat: 'steers left (the game steers the boat)', plane: 'turns left; with Space, banks left',
            heli: 'tilts left; with Space, turns left', cargobob: 'tilts left; with Space, turns left',
            osprey: 'hovering: tilts left (with Space, turns too); in forward flight: turns left (with Space, banks)',
        },
    },
    {
        code: 'KeyD', vk: 0x44, label: 'D', controls: ['INPUT_MOVE_RIGHT_ONLY'], pad: 'left stick right',
        what: {
            ground: 'steers right', tank: 'steers right', boat: 'steers right (the game steers the boat)', plane: 'turns right; with Space, banks right',
            heli: 'tilts right; with Space, turns right', cargobob: 'tilts right; with Space, turns right',
            osprey: 'hovering: tilts right (with Space, turns too); in forward flight: turns right (with Space, banks)',
        },
    },
    {
        code: 'ShiftLeft', vk: 0x10, label: 'Shift', controls: ['INPUT_SPRINT'], pad: 'A',
        what: {
            ground: 'throttle, as W', tank: 'throttle, as W', plane: 'throttle: faster; slow on the ground, it lifts off',
            heli: 'lift: climbs while held, sinks slowly once let go', cargobob: 'lift: climbs while held, sinks slowly once let go',
            osprey: 'hovering: lift, climbs while held; in forward flight: thrust (climbing to cruise height first)',
        },
    },
    {
        code: 'Space', vk: 0x20, label: 'Space', controls: ['INPUT_JUMP'], pad: 'X',
        what: {
            tank: 'fires the cannon', plane: 'with A or D: banks', heli: 'with A or D: turns', cargobob: 'with A or D: turns',
            osprey: 'with A or D: turns (hovering) or banks (forward flight)',
        },
    },
    { code: 'KeyX', vk: 0x58, label: 'X', controls: ['INPUT_VEH_HANDBRAKE'], pad: 'LB', what: { ground: 'handbrake (the game\'s); the brake lights show' } },
    {
        code: 'ControlLeft', vk: 0x11, label: 'Ctrl', controls: ['INPUT_ATTACK'], pad: 'RT',
        what: {
            all: 'fires the weapons of an entry with a weaponType', cargobob: 'opens or closes the rear door; fires with a weaponType',
            osprey: 'switches between hovering and forward flight; fires with a weaponType',
        },
    },
    { code: 'KeyZ', vk: 0x5a, label: 'Z', controls: ['INPUT_AIM'], pad: 'LT', what: { osprey: 'opens or closes the ramp' } },
    { code: 'KeyV', vk: 0x56, label: 'V', controls: ['INPUT_NEXT_CAMERA'], pad: 'View', what: { all: 'the next camera distance of ThirdPersonCamDistances' } },
    {
        code: 'AltLeft', vk: 0x12, label: 'Alt', controls: ['INPUT_REVEAL_HUD'], pad: 'right stick press',
        what: { all: 'starts or stops the engine', boat: 'starts or stops the engine (a boat runs either way)' },
    },
    { code: 'KeyF', vk: 0x46, label: 'F', controls: ['INPUT_ENTER', 'INPUT_VEH_EXIT'], pad: 'Y', what: { all: 'gets in (the plug-in\'s warp key) or out of the vehicle' } },
];
const KEY_BY_CODE = new Map(KEYS.map((k) => [k.code, k]));
// The pad's buttons and stick directions, each holding the controls of a key above, and the
// menu's own pad combination: RB held while the second toggle control is let go.
const MENU_PAD_FIRST = 'INPUT_FRONTEND_RB';
const MENU_PAD_SECOND = '0xE3BF959B';  // the menu's second toggle control, by its hash
const PAD_BUTTONS = [
    [12, 'ArrowUp'], [13, 'ArrowDown'], [0, 'Enter'], [0, 'ShiftLeft'], [1, 'Backspace'], [2, 'Space'], [4, 'KeyX'],
    [7, 'ControlLeft'], [6, 'KeyZ'], [8, 'KeyV'], [11, 'AltLeft'], [3, 'KeyF'],
];
const PAD_STICK = [[1, -1, 'KeyW'], [1, 1, 'KeyS'], [0, -1, 'KeyA'], [0, 1, 'KeyD']];  // axis, direction, key
const STICK_DEAD_ZONE = 0.5;
// What each of the pad's inputs ('button:N', 'stick:AXIS:DIRECTION') holds, made once.
const PAD_CONTROLS = new Map([['button:5', [MENU_PAD_FIRST]], ['button:15', [MENU_PAD_SECOND]]]);
const padHolds = (input, code) => PAD_CONTROLS.set(input, [...(PAD_CONTROLS.get(input) || []), ...KEY_BY_CODE.get(code).controls]);
for (const [button, code] of PAD_BUTTONS) padHolds(`button:${button}`, code);
for (const [axis, direction, code] of PAD_STICK) padHolds(`stick:${axis}:${direction}`, code);
// Each vehicle type's row in the table of what the keys do.
const KIND_OF_TYPE = { car: 'ground', bike: 'ground', tank: 'tank', boat: 'boat', plane: 'plane', jet: 'plane', heli: 'heli', cargobob: 'cargobob', osprey: 'osprey' };
const KIND_NAMES = { ground: 'a car or bike', tank: 'a tank', boat: 'a boat', plane: 'a plane or jet', heli: 'a helicopter', cargobob: 'a cargobob', osprey: 'an osprey' };
const whatKeyDoes = (key, kind) => (kind && key.what[kind]) || key.what.all || (kind ? '(nothing for this vehicle)' : '(in a vehicle only)');

const $ = (id) => document.getElementById(id);
const roles = JSON.parse($('roles').textContent);
const exampleConfig = $('exampleConfig').textContent;

// ---- what the page shows --------------------------------------------------------------
// Without antialiasing: the page must keep pace with the game, and software WebGL (a machine
// without a graphics card) spends most of a frame on it.
const meshes = new Map();  // model name, lower case -> the author's mesh for it
const view = createWorldView($('view'), roles, { antialias: false, meshOf });
const hud = $('hud');
const hudContext = hud.getContext('2d');
const { strings, id: intern } = interner();

// The table for the vehicle being driven (kind null: none).
let keyTableKind;
function writeKeyTable(kind) {
    if (kind === keyTableKind) return;
    keyTableKind = kind;
    $('keysFor').textContent = kind ? `(${KIND_NAMES[kind]})` : '(no vehicle)';
    const table = $('keys');
    table.replaceChildren();
    const head = table.insertRow();
    for (const title of ['key', 'pad', 'what it does']) {
        const th = document.createElement('th');
        th.textContent = title;
        head.append(th);
    }
    for (const key of KEYS) {
        const row = table.insertRow();
        row.id = `key-${key.code}`;
        row.insertCell().textContent = key.label;
        const pad = row.insertCell();
        pad.className = 'pad';
        pad.textContent = key.pad;
        const cell = row.insertCell();
        cell.className = 'what';
        cell.textContent = whatKeyDoes(key, kind);
        if (key.controls) {
            cell.append(document.createElement('br'));
            const code = document.createElement('code');
            code.textContent = key.controls.join(' and ');
            cell.append(code);
        }
    }
}

const logLines = [];
function log(text) {
    const selected = /Vehicle selected: (.*)$/.exec(text);
    if (selected) drivenName = selected[1];
    logLines.push(text);
    if (logLines.length > 300) logLines.splice(0, logLines.length - 300);
    const element = $('log');
    element.textContent = logLines.join('\n');
    element.scrollTop = element.scrollHeight;
}

function showProblems(title, lines) {
    const box = $('problems');
    box.replaceChildren();
    if (lines.length === 0) {
        box.classList.remove('shown');
        return;
    }
    const heading = document.createElement('div');
    heading.className = 'title';
    heading.textContent = title;
    // The findings stay until the next load, unless the author puts them away to see the view.
    const close = document.createElement('button');
    close.className = 'close';
    close.id = 'problemsClose';
    close.title = 'hide these lines until the next load';
    close.textContent = '\u00d7';
    close.addEventListener('click', () => box.classList.remove('shown'));
    heading.prepend(close);
    box.append(heading);
    for (const line of lines) {
        const div = document.createElement('div');
        div.className = 'finding';
        div.textContent = line;
        box.append(div);
    }
    box.classList.add('shown');
}

// The HUD as the stand-in laid it out (pictures/HudLayout.h): texts placed, aligned, wrapped and
// sized, sprites as their textures' looks, in pixels of the screen the plug-in was told of. The
// page knows none of the game's layout rules; it paints the shapes, scaled to its size, as the
// pictures' SVG paints them.
const css = ([r, g, b, a]) => `rgba(${r},${g},${b},${a})`;
function paintShape(context, paint) {
    if (paint.rect) {
        const [x, y, w, h] = paint.rect;
        if (paint.outline) {
            context.strokeStyle = css(paint.outline);
            context.lineWidth = paint.width;
            context.strokeRect(x + paint.width / 2, y + paint.width / 2, w - paint.width, h - paint.width);
        } else if (paint.stops) {
            const gradient = paint.along === 'x' ? context.createLinearGradient(x, y, x + w, y)
                : context.createLinearGradient(x, y, x, y + h);
            for (const [at, colour] of paint.stops) gradient.addColorStop(at, css(colour));
            context.fillStyle = gradient;
            context.fillRect(x, y, w, h);
        } else {
            context.fillStyle = css(paint.fill);
            context.fillRect(x, y, w, h);
        }
        return;
    }
    context.beginPath();
    paint.points.forEach(([x, y], i) => (i ? context.lineTo(x, y) : context.moveTo(x, y)));
    if (paint.closed) context.closePath();
    if (paint.fill) {
        context.fillStyle = css(paint.fill);
        context.fill();
    }
    if (paint.stroke) {
        context.strokeStyle = css(paint.stroke);
        context.lineWidth = paint.width;
        context.lineJoin = context.lineCap = 'round';
        context.stroke();
    }
}
function paintHud(context, layout, width, height) {
    context.save();
    context.scale(width / layout.width, height / layout.height);
    for (const item of layout.items) {
        if (item.sprite !== undefined) {
            context.save();
            if (item.rotation) {
                const [x, y, w, h] = item.rect;
                context.translate(x + w / 2, y + h / 2);
                context.rotate((item.rotation * Math.PI) / 180);
                context.translate(-(x + w / 2), -(y + h / 2));
            }
            for (const paint of item.paints) paintShape(context, paint);
            context.restore();
        } else {
            context.font = `${item.size}px ${item.font}`;
            context.textAlign = { start: 'left', middle: 'center', end: 'right' }[item.anchor];
            context.textBaseline = 'alphabetic';
            context.fillStyle = css(item.rgba);
            context.fillText(item.text, item.x, item.baseline);
        }
    }
    context.restore();
}
function drawHud(answer) {
    const width = hud.clientWidth, height = hud.clientHeight;
    if (hud.width !== width || hud.height !== height) {
        hud.width = width;
        hud.height = height;
    }
    hudContext.clearRect(0, 0, width, height);
    if (answer && answer.hud) paintHud(hudContext, answer.hud, width, height);
}

function writeState(answer) {
    const line = answer.world;
    $('frame').textContent = `${line.frame} (${((line.tick - firstTick) / 1000).toFixed(1)} s)`;
    $('held').textContent = line.controls.length ? line.controls.join(', ') : '(none)';
    const focus = view.focus;
    if (focus) {
        const speed = Math.hypot(...pick(focus.item, E.vel));
        const height = focus.item[E.pos + 2] - (line.ground ?? 0);
        $('vehicle').textContent = `${strings[focus.item[E.role]]} ${focus.handle}`;
        $('speed').textContent = `${speed.toFixed(1)} m/s (${(speed * MPH_PER_MPS).toFixed(1)} mph)`;
        $('height').textContent = `${height.toFixed(1)} m above the ground`;
    } else {
        $('vehicle').textContent = 'none';
        $('speed').textContent = $('height').textContent = '\u2013';
    }
    const vehicles = parsedConfig()?.Config?.Vehicles;
    const entry = focus && drivenName && vehicles && typeof vehicles === 'object' ? vehicles[drivenName] : null;
    writeKeyTable(entry && typeof entry === 'object' ? KIND_OF_TYPE[entry.type] ?? null : null);
    for (const key of KEYS) {
        $(`key-${key.code}`).classList.toggle('held', key.controls !== undefined && key.controls.some((c) => line.controls.includes(c)));
    }
}

// ---- the module -----------------------------------------------------------------------
let module = null;   // the running module, or null once it stopped
let loads = 0;       // modules started, for the tests to wait on
let lastAnswer = null;
let firstTick = 0;
let configText = exampleConfig;
let configName = 'vehicleconfig.json (the example)';
// Where the configuration comes from, read again by Reload: a handle the browser lets the page
// read whenever it likes (the File System Access API, which Chrome and Edge have), or a file
// picked through the input, which Chrome refuses to read again once it changed on disk.
let configHandle = null;
let configFile = null;
let configShownAs = 'vehicleconfig.json';  // the name the checker's lines give the file
let drivenName = null;  // the vehicle last chosen in the menu (the plug-in's log names it)
let soundFiles = [];    // [{ name, bytes }]

function trap(error) {
    module = null;
    const text = error && error.message ? error.message : String(error);
    $('trapText').textContent = text;
    $('trap').classList.add('shown');
    log(`playground: the module stopped: ${text}`);
}

// Calls into the module, turning a trap (or an abort) into the page's message.
function guarded(work) {
    if (!module) return undefined;
    try {
        return work(module);
    } catch (error) {
        trap(error);
        return undefined;
    }
}

function writeInputs(m) {
    m.FS.mkdirTree(SOUND_FOLDER);
    m.FS.writeFile(CONFIG_PATH, configText);
    for (const sound of soundFiles) m.FS.writeFile(`${SOUND_FOLDER}/${sound.name}`, sound.bytes);
}

// Every mesh picked is one of the author's own props: the module's game has them, and the
// checker takes them for theirs.
function declareMeshes(m) {
    m.ccall('playground_own_models', null, ['string'], [[...meshes.keys()].join('\n')]);
}

// The checker's findings on the file as the author wrote it, "file:line: message" each.
function checkConfig(m) {
    const shownAs = configShownAs;
    const result = JSON.parse(m.ccall('playground_check', 'string', ['string', 'string', 'string'],
        [CONFIG_PATH, soundFiles.length ? SOUND_FOLDER : '', shownAs]));
    const lines = result.findings.map((f) => `${shownAs}${f.line ? `:${f.line}` : ''}: ${f.severity === 'warning' ? 'warning: ' : ''}${f.message}`);
    // The checker names the file where the module keeps it; the author knows it by its name.
    if (result.status === 2) lines.unshift(result.unreadable.replaceAll(CONFIG_PATH, shownAs));
    showProblems(result.status === 0 ? `${shownAs}: warnings` : `${shownAs} has problems (the plug-in goes on without what it cannot read):`, lines);
}

// A module is made ahead of its need while the author looks at the last one: an edit's new
// load then only waits for the plug-in, not for the WebAssembly to be compiled.
let spareModule = null;
function newModule() {
    return createPlaygroundModule({
        print: (text) => log(text),
        printErr: (text) => log(text),
        onAbort: (what) => trap(new Error(`aborted: ${what}`)),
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

// Starts the plug-in afresh in a new module; given a vehicle's name, spawns it again through
// the menu, as the player would, before the page draws again.
async function start(respawnName = null) {
    module = null;
    $('trap').classList.remove('shown');
    logLines.length = 0;
    log(`playground: loading the plug-in with ${configName}${soundFiles.length ? ` and ${soundFiles.length} sound file(s)` : ''}`);
    $('source').textContent = configName;
    let m;
    try {
        m = await makeModule();
    } catch (error) {
        trap(error);
        return;
    }
    module = m;
    guarded(declareMeshes);
    guarded(checkConfig);
    guarded((mod) => {
        mod.ccall('playground_start', null, ['number', 'number', 'string', 'string'],
            [Math.max(320, hud.clientWidth), Math.max(240, hud.clientHeight), CONFIG_PATH, soundFiles.length ? SOUND_FOLDER : '']);
        const answer = JSON.parse(mod.UTF8ToString(mod._playground_result()));
        if (!answer.loaded) trap(new Error(`the plug-in did not load: ${answer.failures.join('; ')}`));
    });
    lastAnswer = null;
    firstTick = 0;
    drivenName = null;
    usingKeyboard = true;
    holders.clear();
    held.clear();
    padHeld.clear();
    releaseAfterFrame.clear();
    carried = 0;
    if (respawnName) respawn(respawnName);
    loads += 1;
    setTimeout(prepareSpareModule, 0);
}

// ---- input ----------------------------------------------------------------------------
// A control is held while any source holds it: a key, a pad button, a stick direction.
const holders = new Map();           // control -> the sources that hold it now
const held = new Set();              // controls the page holds now
const releaseAfterFrame = new Set(); // let go before any frame saw them: held for one frame
const pressedSinceFrame = new Set();

function setControl(name, on) {
    guarded((m) => m.ccall('playground_control', null, ['string', 'number'], [name, on ? 1 : 0]));
}

function hold(source, control) {
    if (!holders.has(control)) holders.set(control, new Set());
    holders.get(control).add(source);
    if (held.has(control)) return;
    held.add(control);
    pressedSinceFrame.add(control);
    releaseAfterFrame.delete(control);
    setControl(control, true);
}
function letGo(source, control) {
    const by = holders.get(control);
    if (!by || !by.delete(source) || by.size > 0 || !held.has(control)) return;
    held.delete(control);
    // A press and release between two frames is a tap: the game sees it for one frame.
    if (pressedSinceFrame.has(control)) releaseAfterFrame.add(control);
    else setControl(control, false);
}
function letGoAll(sourcePrefix) {
    for (const [control, by] of holders) {
        for (const source of [...by]) if (source.startsWith(sourcePrefix)) letGo(source, control);
    }
}

// The plug-in reads its menu from the pad's controls while the player uses a pad.
let usingKeyboard = true;
function useKeyboard(keyboard) {
    if (keyboard === usingKeyboard) return;
    usingKeyboard = keyboard;
    guarded((m) => m._playground_keyboard(keyboard ? 1 : 0));
}

const typing = (target) => target && (target.tagName === 'SELECT' || target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');
window.addEventListener('keydown', (event) => {
    if (typing(event.target)) return;
    if (event.ctrlKey && (event.code === 'KeyZ' || event.code === 'KeyY')) {
        event.preventDefault();
        if (!event.repeat) (event.code === 'KeyZ' && !event.shiftKey ? undo : redo)();
        return;
    }
    if (event.code === 'Escape' && selection.key) {
        deselect();
        return;
    }
    const key = KEY_BY_CODE.get(event.code);
    if (!key || event.ctrlKey && event.code !== 'ControlLeft') return;
    event.preventDefault();
    $('hint').style.display = 'none';
    resumeAudio();
    if (event.repeat) return;
    useKeyboard(true);
    guarded((m) => m._playground_key(key.vk, 1));
    for (const control of key.controls || []) hold(`key:${key.code}`, control);
});
window.addEventListener('keyup', (event) => {
    const key = KEY_BY_CODE.get(event.code);
    if (!key) return;
    event.preventDefault();
    guarded((m) => m._playground_key(key.vk, 0));
    for (const control of key.controls || []) letGo(`key:${key.code}`, control);
});
// Keys let go while the page was not looking would stay held for ever.
window.addEventListener('blur', () => letGoAll('key:'));

// The first pad the browser has, read once a drawn frame (the Gamepad API has no events for
// buttons): what it holds now against what it held before.
const padHeld = new Set();  // 'button:N' and 'stick:AXIS:DIRECTION' held at the last look
function readPad() {
    const pads = typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : [];
    const pad = [...(pads || [])].find((p) => p && p.connected);
    const now = new Set();
    if (pad) {
        pad.buttons.forEach((b, i) => { if (b && (b.pressed || b.value > 0.5)) now.add(`button:${i}`); });
        for (const [axis, direction] of PAD_STICK) {
            if ((pad.axes[axis] || 0) * direction > STICK_DEAD_ZONE) now.add(`stick:${axis}:${direction}`);
        }
    }
    const controlsOf = (input) => PAD_CONTROLS.get(input) || [];
    for (const input of now) {
        if (padHeld.has(input)) continue;
        useKeyboard(false);
        $('hint').style.display = 'none';
        resumeAudio();
        for (const control of controlsOf(input)) hold(`pad:${input}`, control);
    }
    for (const input of padHeld) {
        if (!now.has(input)) for (const control of controlsOf(input)) letGo(`pad:${input}`, control);
    }
    padHeld.clear();
    for (const input of now) padHeld.add(input);
}

// ---- sound ----------------------------------------------------------------------------
let audio = null;
let audioTime = 0;
const heard = { samples: 0, peak: 0 };  // what went out to the speakers so far
function resumeAudio() {
    if (soundFiles.length === 0) return;
    if (!audio) audio = new AudioContext();
    if (audio.state === 'suspended') audio.resume();
}
// What the stand-in's mixer made of the frame's voices, queued to play without gaps.
function playFrameAudio(m) {
    const length = m._playground_audio_length();
    if (!audio || audio.state !== 'running' || length === 0) return;
    const rate = m._playground_mix_rate();
    const at = m._playground_audio() >> 2;
    const samples = m.HEAPF32.subarray(at, at + length);
    const buffer = audio.createBuffer(1, length, rate);
    buffer.copyToChannel(samples, 0);
    heard.samples += length;
    for (const v of samples) heard.peak = Math.max(heard.peak, Math.abs(v));
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    audioTime = Math.max(audioTime, audio.currentTime + 0.05);
    source.start(audioTime);
    audioTime += length / rate;
}

// ---- frames ---------------------------------------------------------------------------
let carried = 0;
let lastTime = null;
const timing = { frames: 0, moduleMs: 0 };

// Runs one frame of the module and keeps its answer; answers the rule of the game the plug-in
// broke in it, if any, as the error to show.
function advance(m) {
    m._playground_frame();
    const answer = JSON.parse(m.UTF8ToString(m._playground_result()));
    if (!firstTick) firstTick = answer.world.tick;
    lastAnswer = answer;
    return answer.failures && answer.failures.length
        ? new Error(`the stand-in caught the plug-in breaking a rule of the game: ${answer.failures.join('; ')}`) : null;
}

function runFrame() {
    guarded((m) => {
        const t0 = performance.now();
        const broken = advance(m);
        timing.moduleMs += performance.now() - t0;
        timing.frames += 1;
        playFrameAudio(m);
        pressedSinceFrame.clear();
        for (const control of releaseAfterFrame) setControl(control, false);
        releaseAfterFrame.clear();
        if (broken) trap(broken);
    });
}

function draw() {
    if (!lastAnswer) {
        drawHud(null);
        view.render();
        return;
    }
    const previous = view.showFrame(compactFrame(lastAnswer.world, intern), strings);
    view.placeCamera($('cameraMode').value, previous);
    placeHandle();
    // The view's own drag would turn the camera under the part's handle.
    if (drag || transform.axis !== null) view.controls.enabled = false;
    view.render();
    drawHud(lastAnswer);
    writeState(lastAnswer);
}

// The view gives up pixels while the page draws fewer than 55 frames a second, and takes them
// back once it has time to spare: the game's controls stay smooth on a slow machine, and the
// view is sharp wherever it can be.
const pace = { since: null, draws: 0, resolution: 1, drawsPerSecond: 0 };
function keepPace(time) {
    if (pace.since === null) pace.since = time;
    ++pace.draws;
    if (time - pace.since < 1000) return;
    pace.drawsPerSecond = (pace.draws * 1000) / (time - pace.since);
    pace.since = time;
    pace.draws = 0;
    let resolution = pace.resolution;
    if (pace.drawsPerSecond < 55) resolution = Math.max(0.4, resolution * 0.8);
    else if (pace.drawsPerSecond > 59 && resolution < 1) resolution = Math.min(1, resolution * 1.1);
    if (resolution !== pace.resolution) {
        pace.resolution = resolution;
        view.setResolution(resolution);
    }
}

function tick(time) {
    requestAnimationFrame(tick);
    keepPace(time);
    readPad();
    if (lastTime !== null && module) {
        carried += time - lastTime;
        let n = 0;
        while (carried >= FRAME_MS && n < MOST_FRAMES_A_DRAW && module) {
            runFrame();
            carried -= FRAME_MS;
            ++n;
        }
        if (n === MOST_FRAMES_A_DRAW) carried = 0;
    }
    lastTime = time;
    draw();
}

// ---- the author's meshes --------------------------------------------------------------
// A mesh file is named after the model it shows (cafe_body.glb draws every entity of model
// "cafe_body", and declares it one of the author's own props), in metres. glTF is y up and so is an OBJ written by the common editors; the
// world is z up: the mesh is turned a quarter about x, so that what the editor had forward
// (its -z, the editor's +y) is the entity's forward (+y).
const meshReports = [];  // one line a file: what it draws, or why it cannot be read
function meshOf(model) {
    const template = model ? meshes.get(model.toLowerCase()) : null;
    if (!template) return null;
    const copy = template.clone(true);
    // Each entity its own materials: the view ghosts an entity by changing them.
    copy.traverse((o) => {
        if (o.isMesh) o.material = Array.isArray(o.material) ? o.material.map((x) => x.clone()) : o.material.clone();
    });
    return copy;
}

function meshFormat(name) {
    const ext = name.toLowerCase().split('.').pop();
    return ext === 'glb' || ext === 'gltf' ? 'glTF' : ext === 'obj' ? 'OBJ' : null;
}

// A .gltf names its buffers and images by relative paths: each must be among the files
// picked with it, or inside the file itself; nothing is fetched.
async function loadMesh(file, others) {
    const format = meshFormat(file.name);
    if (format === 'OBJ') return new OBJLoader().parse(await file.text());
    const manager = new THREE.LoadingManager();
    const urls = [];
    manager.setURLModifier((url) => {
        if (url.startsWith('data:') || url.startsWith('blob:')) return url;
        const name = decodeURIComponent(url.split(/[\\/]/).pop());
        const other = others.get(name);
        if (!other) throw new Error(`it needs ${name}, which was not picked with it`);
        const blobUrl = URL.createObjectURL(other);
        urls.push(blobUrl);
        return blobUrl;
    });
    const bytes = await file.arrayBuffer();
    if (file.name.toLowerCase().endsWith('.gltf')) {
        // Named before the loader asks: a missing .bin is the author's to mend, not a request.
        let json;
        try {
            json = JSON.parse(new TextDecoder().decode(bytes));
        } catch (error) {
            throw new Error(`not JSON: ${error.message}`);
        }
        for (const item of [...(json.buffers || []), ...(json.images || [])]) {
            if (item.uri && !item.uri.startsWith('data:') && !others.has(decodeURIComponent(item.uri.split('/').pop()))) {
                throw new Error(`it needs ${item.uri}, which was not picked with it`);
            }
        }
    }
    try {
        const gltf = await new GLTFLoader(manager).parseAsync(bytes, '');
        return gltf.scene;
    } finally {
        for (const url of urls) URL.revokeObjectURL(url);
    }
}

async function readMeshes(files) {
    const others = new Map(files.map((f) => [f.name, f]));
    const models = modelNames();
    meshReports.length = 0;
    for (const file of files) {
        const format = meshFormat(file.name);
        if (!format) continue;
        const model = file.name.slice(0, file.name.lastIndexOf('.'));
        try {
            const object = await loadMesh(file, others);
            let vertices = 0;
            object.traverse((o) => { if (o.isMesh && o.geometry.attributes.position) vertices += o.geometry.attributes.position.count; });
            if (vertices === 0) throw new Error('it holds no mesh');
            object.rotation.x = Math.PI / 2;  // y up to z up
            const template = new THREE.Group().add(object);
            template.updateMatrixWorld(true);
            meshes.set(model.toLowerCase(), template);
            const uses = models.get(model.toLowerCase());
            const named = uses ? uses.slice(0, 2).join(', ') + (uses.length > 2 ? ` and ${uses.length - 2} more` : '') : '';
            meshReports.push({ ok: true, text: `${file.name}: ${vertices} vertices, ${uses ? `drawn for ${named}` : `no model of ${configShownAs} is named ${model}`}` });
        } catch (error) {
            meshes.delete(model.toLowerCase());
            const text = `${file.name}: cannot be read as ${format}: ${error && error.message ? error.message : error}`;
            meshReports.push({ ok: false, text });
            log(`playground: ${text}`);
        }
    }
    showMeshReports();
    if (module) {
        guarded(declareMeshes);
        guarded(checkConfig);
    }
    view.remake();
}

function showMeshReports() {
    if (meshReports.length === 0) return;
    const box = $('models');
    box.replaceChildren();
    for (const report of meshReports) {
        const div = document.createElement('div');
        div.className = report.ok ? 'mesh' : 'mesh bad';
        div.textContent = report.text;
        box.append(div);
    }
}

// The file's model names, lower case, each with the vehicles and keys that name it.
function modelNames() {
    const names = new Map();
    const vehicles = parsedConfig()?.Config?.Vehicles;
    if (!vehicles || typeof vehicles !== 'object') return names;
    for (const [vehicle, entry] of Object.entries(vehicles)) {
        if (!entry || typeof entry !== 'object') continue;
        for (const [key, value] of Object.entries(entry)) {
            if (/Model$/.test(key) && typeof value === 'string') {
                const at = value.toLowerCase();
                if (!names.has(at)) names.set(at, []);
                names.get(at).push(`${vehicle} (${key})`);
            }
        }
    }
    return names;
}

// ---- parts and the keys that place them -----------------------------------------------
// The keys that may place a part of each role; the element nearest the part's offset on what
// it rides on is the one (a wheel's height is the suspension's, so only nearest).
const PLACING_KEYS = {
    body: ['attachOffsets'],
    driver: ['cloneOffsets'],
    wheel: ['frontWheelOffsets', 'rearWheelOffsets'],
    exhaust: ['exhaustOffsets'],
    light: ['headlightOffsets', 'brakelightOffsets'],
    propeller: ['propellerOffsets'],
    rotor: ['topbladeOffsets', 'rearbladeOffsets', 'frontbladeOffsets', 'leftbladeOffsets', 'rightbladeOffsets'],
    door: ['doorattachOffsets'],
    thruster: ['leftthrusterattachOffsets', 'rightthrusterattachOffsets'],
    turret: ['tanktopOffsets'],
};
const FIELDS = ['x', 'y', 'z', 'rx', 'ry', 'rz'];

let parsedFor = null;
let parsedValue = null;
function parsedConfig() {
    if (parsedFor !== configText) {
        parsedFor = configText;
        try {
            parsedValue = JSON.parse(configText);
        } catch {
            parsedValue = null;
        }
    }
    return parsedValue;
}

// One placing element: its numbers by field, and where each stands in the text (a JSON path).
function element(vehicle, key, index) {
    const entry = parsedConfig()?.Config?.Vehicles?.[vehicle];
    let value = entry && typeof entry === 'object' ? entry[key] : undefined;
    const path = ['Config', 'Vehicles', vehicle, key];
    if (index !== null) {
        if (!Array.isArray(value)) return null;
        value = value[index];
        path.push(index);
    }
    const fields = [];
    if (Array.isArray(value)) {
        // A number row: x, y, z, rx, ry, rz by position.
        value.slice(0, 6).forEach((v, i) => { if (typeof v === 'number') fields.push({ name: FIELDS[i], value: v, path: [...path, i] }); });
    } else if (value && typeof value === 'object') {
        for (const name of FIELDS) if (typeof value[name] === 'number') fields.push({ name, value: value[name], path: [...path, name] });
    }
    return fields.length ? { vehicle, key, index, fields, get(name) { return fields.find((f) => f.name === name)?.value; } } : null;
}
const elementName = (e) => `${e.key}${e.index !== null ? `[${e.index}]` : ''}`;

// The elements of the driven vehicle's entry that may place a part of this role.
function candidates(role) {
    const entry = drivenName ? parsedConfig()?.Config?.Vehicles?.[drivenName] : null;
    if (!entry || typeof entry !== 'object') return [];
    const found = [];
    for (const key of PLACING_KEYS[role] || []) {
        const value = entry[key];
        if (value === undefined) continue;
        const list = Array.isArray(value) && value.length && typeof value[0] === 'object';
        if (list) value.forEach((_, i) => { const e = element(drivenName, key, i); if (e) found.push(e); });
        else { const e = element(drivenName, key, null); if (e) found.push(e); }
    }
    return found;
}

const entityOf = (handle) => lastAnswer?.world.entities.find((e) => e.handle === handle) ?? null;
function placingElement(entity) {
    if (!entity || !entity.offset) return null;
    let best = null;
    for (const e of candidates(entity.role)) {
        const d = Math.hypot(entity.offset[0] - (e.get('x') ?? 0), entity.offset[1] - (e.get('y') ?? 0), (entity.offset[2] - (e.get('z') ?? 0)) * 0.25);
        if (!best || d < best.d) best = { d, e };
    }
    return best ? best.e : null;
}

// ---- choosing a part, and its handle --------------------------------------------------
// The selection is a key and element of the entry, so it outlives the load that drew it: after
// an edit it is found again on the vehicle spawned afresh.
const selection = { vehicle: null, key: null, index: null, handle: null };
const transform = new TransformControls(view.camera, view.renderer.domElement);
transform.setSize(0.8);
view.scene.add(transform.getHelper());
const proxy = new THREE.Object3D();  // what the handle moves: the part's place, in its parent's axes
view.scene.add(proxy);
let drag = null;  // while the handle is dragged: where it started

function selectHandle(handle) {
    const entity = entityOf(handle);
    const e = placingElement(entity);
    if (!entity || !e) {
        deselect();
        showPart(entity ? `${entity.role} ${entity.model}: no key of ${drivenName ? `"${drivenName}"` : 'the entry'} places it` : null);
        return;
    }
    Object.assign(selection, { vehicle: e.vehicle, key: e.key, index: e.index, handle });
    showPart();
}

// The part of the selection in this frame's world (its handle changes with each load).
function findSelected() {
    if (!selection.key || !lastAnswer) return null;
    const known = entityOf(selection.handle);
    const same = (x) => x && x.key === selection.key && x.index === selection.index && x.vehicle === selection.vehicle;
    if (known && same(placingElement(known))) return known;
    for (const entity of lastAnswer.world.entities) {
        if (PLACING_KEYS[entity.role]?.includes(selection.key) && same(placingElement(entity))) {
            selection.handle = entity.handle;
            return entity;
        }
    }
    return null;
}

function showPart(note = null) {
    const box = $('part');
    box.replaceChildren();
    const e = selection.key ? element(selection.vehicle, selection.key, selection.index) : null;
    if (!e) {
        const span = document.createElement('span');
        span.className = 'none';
        span.textContent = note || 'Click a part of the vehicle to place it.';
        box.append(span);
        return;
    }
    const title = document.createElement('div');
    title.innerHTML = `<span class="key"></span> of <span class="vehicle"></span>`;
    title.querySelector('.key').textContent = elementName(e);
    title.querySelector('.vehicle').textContent = `"${e.vehicle}"`;
    title.id = 'partKey';
    box.append(title);
    const row = document.createElement('div');
    for (const field of e.fields) {
        const label = document.createElement('label');
        label.textContent = `${field.name} `;
        const input = document.createElement('input');
        input.type = 'number';
        input.step = field.name.startsWith('r') ? '1' : '0.01';
        input.id = `part-${field.name}`;
        input.value = String(field.value);
        input.addEventListener('change', () => {
            const value = Number(input.value);
            if (input.value.trim() === '' || !Number.isFinite(value)) {
                input.value = String(field.value);
                return;
            }
            if (value !== field.value) applyEdit([{ path: field.path, value }], 'typed');
        });
        label.append(input);
        row.append(label);
    }
    box.append(row);
    const modes = document.createElement('div');
    const turns = e.fields.some((f) => f.name.startsWith('r'));
    for (const [mode, text] of [['translate', 'move'], ['rotate', 'turn']]) {
        if (mode === 'rotate' && !turns) continue;
        const button = document.createElement('button');
        button.id = `handle-${mode}`;
        button.textContent = text;
        button.disabled = transform.mode === mode;
        button.addEventListener('click', () => { transform.setMode(mode); showPart(); });
        modes.append('handle: ', button, ' ');
    }
    if (!turns && transform.mode === 'rotate') transform.setMode('translate');
    box.append(modes);
}

function deselect() {
    Object.assign(selection, { vehicle: null, key: null, index: null, handle: null });
    transform.detach();
    showPart();
}

// Each frame: the handle on the selected part, its axes those of what the part rides on.
function placeHandle() {
    const entity = findSelected();
    const object = entity ? view.objectOf(entity.handle) : null;
    const parent = entity && entity.attachedTo ? view.objectOf(entity.attachedTo) : null;
    if (!object || !parent) {
        if (transform.object) transform.detach();
        return;
    }
    if (transform.object !== proxy) transform.attach(proxy);
    if (drag) return;
    object.updateMatrixWorld(true);
    parent.updateMatrixWorld(true);
    object.getWorldPosition(proxy.position);
    parent.getWorldQuaternion(proxy.quaternion);
}

transform.addEventListener('dragging-changed', (event) => {
    if (event.value) {
        drag = { position: proxy.position.clone(), quaternion: proxy.quaternion.clone() };
    } else if (drag) {
        // The turn the handle made, in the world's axes: what the part's own turn must follow.
        if (transform.mode === 'rotate') edits.lastTurn = proxy.quaternion.clone().multiply(drag.quaternion.clone().invert()).toArray();
        const changes = dragChanges();
        drag = null;
        if (changes.length) applyEdit(changes, 'dragged');
    }
});
transform.addEventListener('objectChange', () => {
    for (const { path, value } of dragChanges()) {
        const input = $(`part-${typeof path.at(-1) === 'number' ? FIELDS[path.at(-1)] : path.at(-1)}`);
        if (input) input.value = String(value);
    }
});

const round = (v, step) => Math.round(v / step) * step;
const tidy = (v) => Number(v.toFixed(4));
// The numbers the drag so far makes: moved along the parent's axes, or turned in them.
function dragChanges() {
    const e = selection.key ? element(selection.vehicle, selection.key, selection.index) : null;
    if (!drag || !e) return [];
    const changes = [];
    const field = (name) => e.fields.find((f) => f.name === name);
    if (transform.mode === 'translate') {
        const moved = proxy.position.clone().sub(drag.position).applyQuaternion(drag.quaternion.clone().invert());
        ['x', 'y', 'z'].forEach((name, i) => {
            const f = field(name);
            const value = f ? tidy(round(f.value + moved.getComponent(i), 0.001)) : null;
            if (f && value !== f.value) changes.push({ path: f.path, value });
        });
    } else {
        const DEG = Math.PI / 180;
        const turn = drag.quaternion.clone().invert().multiply(proxy.quaternion);
        const was = new THREE.Quaternion().setFromEuler(new THREE.Euler((e.get('rx') ?? 0) * DEG, (e.get('ry') ?? 0) * DEG, (e.get('rz') ?? 0) * DEG, 'ZXY'));
        const now = new THREE.Euler().setFromQuaternion(turn.multiply(was), 'ZXY');
        ['rx', 'ry', 'rz'].forEach((name, i) => {
            const f = field(name);
            const value = f ? tidy(round(now.toArray()[i] / DEG, 0.1)) : null;
            if (f && value !== f.value) changes.push({ path: f.path, value });
        });
    }
    return changes;
}

// A click (not a drag of the view or of the handle) chooses the part under it.
let pointerDown = null;
view.renderer.domElement.addEventListener('pointerdown', (event) => { pointerDown = { x: event.clientX, y: event.clientY, onHandle: transform.axis !== null }; });
view.renderer.domElement.addEventListener('pointerup', (event) => {
    const down = pointerDown;
    pointerDown = null;
    if (!down || down.onHandle || drag || Math.hypot(event.clientX - down.x, event.clientY - down.y) > 4) return;
    selectHandle(view.handleAt(event.clientX, event.clientY));
});

// ---- edits: the number in the text, a fresh load, the same vehicle again --------------
const history = { done: [], undone: [] };  // { before, after } texts
let savedText = configText;  // the file as last read or saved
const edits = { count: 0, lastMs: 0, busy: false, lastTurn: null };

function updateEditButtons() {
    $('undo').disabled = history.done.length === 0;
    $('redo').disabled = history.undone.length === 0;
    $('save').textContent = configText !== savedText ? 'Save*' : 'Save';
}

async function applyEdit(changes, how) {
    let text = configText;
    try {
        for (const { path, value } of changes) text = applyEdits(text, modify(text, path, value, {}));
    } catch (error) {
        showProblems('The number could not be written', [error.message]);
        return;
    }
    history.done.push({ before: configText, after: text });
    history.undone.length = 0;
    log(`playground: ${how} ${changes.map((c) => `${c.path.slice(3).map((p) => (typeof p === 'number' ? `[${p}]` : `.${p}`)).join('').slice(1)} = ${c.value}`).join(', ')}`);
    await useText(text);
}

// One load at a time: an edit made while the last one still loads waits its turn.
let loading = Promise.resolve();
function useText(text) {
    configText = text;
    updateEditButtons();
    loading = loading.then(async () => {
        const t0 = performance.now();
        edits.busy = true;
        await start(drivenName);
        edits.busy = false;
        edits.count += 1;
        edits.lastMs = performance.now() - t0;
        showPart();
    });
    return loading;
}

// A file read afresh (picked, read again, the example): nothing edited, nothing to undo.
function useFreshText(text) {
    configText = savedText = text;
    history.done.length = history.undone.length = 0;
    updateEditButtons();
    deselect();
}

async function undo() {
    const step = history.done.pop();
    if (!step) return;
    history.undone.push(step);
    await useText(step.before);
}
async function redo() {
    const step = history.undone.pop();
    if (!step) return;
    history.done.push(step);
    await useText(step.after);
}

// The vehicle spawned again as the player spawns it: F7, "Spawn Vehicle", its type's row, its
// own row (the plug-in lists a type's vehicles by name, byte by byte), in frames run at once.
const TYPE_ROWS = ['car', 'bike', 'plane', 'jet', 'heli', 'osprey', 'cargobob', 'boat', 'tank'];
const SPAWN_FRAMES = 600;  // ten seconds of game time: the assets load within five, or never
function byteOrder(a, b) {
    const x = new TextEncoder().encode(a), y = new TextEncoder().encode(b);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
}
function respawn(name) {
    const vehicles = parsedConfig()?.Config?.Vehicles;
    const entry = vehicles && typeof vehicles === 'object' ? vehicles[name] : null;
    const typeRow = entry && typeof entry === 'object' ? TYPE_ROWS.indexOf(entry.type) : -1;
    if (typeRow < 0) {
        log(`playground: "${name}" is not in the file as a vehicle of a known type any more; nothing spawned`);
        return;
    }
    const row = Object.entries(vehicles).filter(([, e]) => e && typeof e === 'object' && e.type === entry.type)
        .map(([n]) => n).sort(byteOrder).indexOf(name);
    // shore: a boat is built only with the player in water.
    if (entry.type === 'boat') toShallows();
    guarded((m) => {
        const frame = () => {
            const broken = advance(m);
            if (broken) throw broken;
        };
        const frames = (n) => { for (let i = 0; i < n; ++i) frame(); };
        const tap = (control) => {
            setControl(control, true);
            frame();
            setControl(control, false);
            frame();
        };
        const f7 = () => {
            m._playground_key(0x76, 1);
            m._playground_key(0x76, 0);
            frames(2);
        };
        frames(3);
        f7();
        tap('INPUT_GAME_MENU_ACCEPT');  // "Spawn Vehicle"
        for (let i = 0; i < typeRow; ++i) tap('INPUT_GAME_MENU_DOWN');
        tap('INPUT_GAME_MENU_ACCEPT');
        for (let i = 0; i < row; ++i) tap('INPUT_GAME_MENU_DOWN');
        tap('INPUT_GAME_MENU_ACCEPT');
        f7();
        // Standing once the player sits in it: the driver figure rides on the body.
        const seated = () => lastAnswer.world.entities.some((e) => e.role === 'driver');
        for (let i = 0; i < SPAWN_FRAMES && !seated(); ++i) frame();
        if (!seated()) log(`playground: "${name}" did not stand again within ${SPAWN_FRAMES} frames`);
    });
}

// ---- saving ---------------------------------------------------------------------------
// The text as edited: every byte but the numbers changed is the author's. Through the file's
// handle where the browser gave one, else as a download of the same name.
async function save() {
    const text = configText;
    if (configHandle && typeof configHandle.createWritable === 'function') {
        try {
            const writable = await configHandle.createWritable();
            await writable.write(text);
            await writable.close();
            savedText = text;
            updateEditButtons();
            log(`playground: saved ${configShownAs}`);
            return;
        } catch (error) {
            showProblems(`${configShownAs} could not be written`, [`${error.message} It is downloaded instead.`]);
        }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = configShownAs;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    savedText = text;
    updateEditButtons();
    log(`playground: ${configShownAs} downloaded`);
}

// ---- files and buttons ----------------------------------------------------------------
async function readPickedConfig() {
    if (!configHandle && !configFile) return true;
    try {
        const file = configHandle ? await configHandle.getFile() : configFile;
        useFreshText(await file.text());
        configName = configShownAs = file.name;
        return true;
    } catch (error) {
        showProblems(`${configShownAs} cannot be read again`, [`${error.message} Pick the file again to load it as it is now.`]);
        return false;
    }
}

// Where the browser has it, the file is opened through a handle, so that Reload reads it as it
// is now; elsewhere the label opens the input's own chooser.
$('configLabel').addEventListener('click', async (event) => {
    if (typeof window.showOpenFilePicker !== 'function') return;
    event.preventDefault();
    let handle;
    try {
        [handle] = await window.showOpenFilePicker({ types: [{ description: 'vehicle configuration', accept: { 'application/json': ['.json'] } }] });
    } catch (error) {
        if (error.name !== 'AbortError') showProblems('The file could not be opened', [error.message]);
        return;
    }
    configHandle = handle;
    configFile = null;
    if (await readPickedConfig()) await start();
});
$('configFile').addEventListener('change', async (event) => {
    configFile = event.target.files[0] || null;
    configHandle = null;
    event.target.value = '';
    if (await readPickedConfig()) await start();
});
$('soundFiles').addEventListener('change', async (event) => {
    soundFiles = await Promise.all([...event.target.files].map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) })));
    event.target.value = '';
    await start();
});
$('reload').addEventListener('click', async () => {
    if (configText !== savedText && !window.confirm('Reload reads the file as it is on disk: the changes not saved are lost. Reload?')) return;
    if (await readPickedConfig()) await start();
});
// Meshes picked as files or as a folder of them.
for (const input of [$('meshFiles'), $('meshFolder')]) {
    input.addEventListener('change', async () => {
        const files = [...input.files];
        input.value = '';
        await readMeshes(files);
    });
}
if (!('webkitdirectory' in document.createElement('input'))) $('meshFolderLabel').style.display = 'none';
// shore: the page's world has land about the spawn point and water past a shore behind it;
// this takes the player, on foot, into the shallows, where a boat can be built.
function toShallows() {
    guarded((m) => {
        if (m._playground_to_shallows()) log('playground: the player waded into the shallows, where a boat can be built');
    });
}
$('shallows').addEventListener('click', toShallows);
$('save').addEventListener('click', save);
$('undo').addEventListener('click', undo);
$('redo').addEventListener('click', redo);
$('example').addEventListener('click', async () => {
    configFile = configHandle = null;
    configShownAs = 'vehicleconfig.json';
    configName = 'vehicleconfig.json (the example)';
    useFreshText(exampleConfig);
    await start();
});
$('cameraMode').addEventListener('change', () => $('cameraMode').blur());
for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => button.blur());
window.addEventListener('resize', () => view.resize());

// For the tests and the benchmark: the running page, and a session script played whole in a
// module of its own, as addon-sim plays it (the world log and its outcome).
window.playground = {
    get answer() { return lastAnswer; },
    get running() { return module !== null; },
    get module() { return module; },
    get loads() { return loads; },
    // The HUD picture's SVG for the frame the canvas shows (no background).
    hudPicture() { return guarded((m) => m.UTF8ToString(m._playground_hud_picture())) ?? ''; },
    timing,
    pace,
    heard,
    keys: KEYS,
    view,
    selection,
    edits,
    transform,
    get configText() { return configText; },
    get drivenName() { return drivenName; },
    get keyTableKind() { return keyTableKind; },
    writeKeyTable,
    meshReports,
    // The world positions of every vertex drawn for an entity (its mesh or its shape).
    drawnVertices(handle) {
        const object = view.objectOf(handle);
        if (!object) return null;
        object.updateMatrixWorld(true);
        const out = [];
        const v = new THREE.Vector3();
        object.traverse((o) => {
            const position = o.isMesh ? o.geometry.attributes.position : null;
            for (let i = 0; position && i < position.count; ++i) out.push(v.fromBufferAttribute(position, i).applyMatrix4(o.matrixWorld).toArray());
        });
        return out;
    },
    async playSession(script, config = configText, logWorld = true) {
        const m = await createPlaygroundModule({ print: () => {}, printErr: (text) => log(text) });
        m.FS.mkdirTree(SOUND_FOLDER);
        m.FS.writeFile(CONFIG_PATH, config);
        m.FS.writeFile('/input/session.txt', script);
        const t0 = performance.now();
        m.ccall('playground_play_script', null, ['string', 'string', 'string', 'number', 'number', 'number'],
            ['/input/session.txt', CONFIG_PATH, '', 1920, 1080, logWorld ? 1 : 0]);
        const ms = performance.now() - t0;
        return { text: m.UTF8ToString(m._playground_result()), ms };
    },
};

writeKeyTable(null);
view.resize();
await start();
requestAnimationFrame(tick);
