// The playground page: the plug-in and the stand-in, built to WebAssembly (the module's
// factory, createPlaygroundModule, is embedded in the page), driven a frame at a time by the
// keyboard, drawn with the 3D viewer's own world view and the HUD record on a canvas above it.
//
// A module is one load of the plug-in: "Reload" makes a new one, so the plug-in starts from
// its values at load with the file as it is now, as a restarted game would.
import { createWorldView, E, pick } from 'viewer/world-view';
import { compactFrame, interner } from 'viewer/compact';

const FRAME_MS = 16;          // the stand-in's frame step
const MOST_FRAMES_A_DRAW = 4; // a page that fell behind skips time rather than freezing
const CONFIG_PATH = '/input/vehicleconfig.json';
const SOUND_FOLDER = '/input/sounds';
const MPH_PER_MPS = 2.236936;

// The keyboard as the game maps it to its controls: each key goes to the plug-in's keyboard
// handler as a key message (virtual-key code), and holds its control while it is down.
const KEYS = [
    { code: 'F7', vk: 0x76, label: 'F7', what: 'opens and closes the menu (a key message)' },
    { code: 'ArrowUp', vk: 0x26, label: '\u2191', control: 'INPUT_GAME_MENU_UP', what: 'menu: up' },
    { code: 'ArrowDown', vk: 0x28, label: '\u2193', control: 'INPUT_GAME_MENU_DOWN', what: 'menu: down' },
    { code: 'Enter', vk: 0x0d, label: 'Enter', control: 'INPUT_GAME_MENU_ACCEPT', what: 'menu: choose' },
    { code: 'Backspace', vk: 0x08, label: 'Backspace', control: 'INPUT_GAME_MENU_CANCEL', what: 'menu: back' },
    { code: 'KeyW', vk: 0x57, label: 'W', control: 'INPUT_MOVE_UP_ONLY', what: 'throttle; a helicopter climbs' },
    { code: 'KeyS', vk: 0x53, label: 'S', control: 'INPUT_MOVE_DOWN_ONLY', what: 'brake and reverse; a helicopter sinks' },
    { code: 'KeyA', vk: 0x41, label: 'A', control: 'INPUT_MOVE_LEFT_ONLY', what: 'steer or roll left' },
    { code: 'KeyD', vk: 0x44, label: 'D', control: 'INPUT_MOVE_RIGHT_ONLY', what: 'steer or roll right' },
    { code: 'ShiftLeft', vk: 0x10, label: 'Shift', control: 'INPUT_SPRINT', what: 'throttle of what flies; boost' },
    { code: 'Space', vk: 0x20, label: 'Space', control: 'INPUT_JUMP', what: 'with A/D: yaw; a tank fires its cannon' },
    { code: 'KeyX', vk: 0x58, label: 'X', control: 'INPUT_VEH_HANDBRAKE', what: 'handbrake' },
    { code: 'ControlLeft', vk: 0x11, label: 'Ctrl', control: 'INPUT_ATTACK', what: 'fire the weapons' },
    { code: 'KeyZ', vk: 0x5a, label: 'Z', control: 'INPUT_AIM', what: 'aim (an osprey tilts its rotors)' },
    { code: 'KeyV', vk: 0x56, label: 'V', control: 'INPUT_NEXT_CAMERA', what: 'next camera' },
    { code: 'AltLeft', vk: 0x12, label: 'Alt', control: 'INPUT_REVEAL_HUD', what: 'start or stop the engine' },
];
const KEY_BY_CODE = new Map(KEYS.map((k) => [k.code, k]));

const $ = (id) => document.getElementById(id);
const roles = JSON.parse($('roles').textContent);
const exampleConfig = $('exampleConfig').textContent;

// ---- what the page shows --------------------------------------------------------------
// Without antialiasing: the page must keep pace with the game, and software WebGL (a machine
// without a graphics card) spends most of a frame on it.
const view = createWorldView($('view'), roles, { antialias: false });
const hud = $('hud');
const hudContext = hud.getContext('2d');
const { strings, id: intern } = interner();

function writeKeyTable() {
    const table = $('keys');
    for (const key of KEYS) {
        const row = table.insertRow();
        row.id = `key-${key.code}`;
        row.insertCell().textContent = key.label;
        const cell = row.insertCell();
        cell.textContent = key.what;
        if (key.control) {
            cell.append(document.createElement('br'));
            const code = document.createElement('code');
            code.textContent = key.control;
            cell.append(code);
        }
    }
}

const logLines = [];
function log(text) {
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
    box.append(heading);
    for (const line of lines) {
        const div = document.createElement('div');
        div.className = 'finding';
        div.textContent = line;
        box.append(div);
    }
    box.classList.add('shown');
}

// The HUD as the stand-in laid it out (script/HudLayout.h): texts placed, aligned, wrapped and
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
    for (const key of KEYS) {
        $(`key-${key.code}`).classList.toggle('held', key.control !== undefined && line.controls.includes(key.control));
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

async function makeModule() {
    const m = await createPlaygroundModule({
        print: (text) => log(text),
        printErr: (text) => log(text),
        onAbort: (what) => trap(new Error(`aborted: ${what}`)),
    });
    writeInputs(m);
    return m;
}

async function start() {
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
    guarded(checkConfig);
    guarded((mod) => {
        mod.ccall('playground_start', null, ['number', 'number', 'string', 'string'],
            [Math.max(320, hud.clientWidth), Math.max(240, hud.clientHeight), CONFIG_PATH, soundFiles.length ? SOUND_FOLDER : '']);
        const answer = JSON.parse(mod.UTF8ToString(mod._playground_result()));
        if (!answer.loaded) trap(new Error(`the plug-in did not load: ${answer.failures.join('; ')}`));
    });
    lastAnswer = null;
    firstTick = 0;
    loads += 1;
    held.clear();
    releaseAfterFrame.clear();
    carried = 0;
}

// ---- input ----------------------------------------------------------------------------
const held = new Set();              // controls the page holds now
const releaseAfterFrame = new Set(); // let go before any frame saw them: held for one frame
const pressedSinceFrame = new Set();

function setControl(name, on) {
    guarded((m) => m.ccall('playground_control', null, ['string', 'number'], [name, on ? 1 : 0]));
}

window.addEventListener('keydown', (event) => {
    const key = KEY_BY_CODE.get(event.code);
    if (!key || event.target.tagName === 'SELECT' || event.ctrlKey && event.code !== 'ControlLeft') return;
    event.preventDefault();
    $('hint').style.display = 'none';
    resumeAudio();
    if (event.repeat) return;
    guarded((m) => m._playground_key(key.vk, 1));
    if (key.control && !held.has(key.control)) {
        held.add(key.control);
        pressedSinceFrame.add(key.control);
        releaseAfterFrame.delete(key.control);
        setControl(key.control, true);
    }
});
window.addEventListener('keyup', (event) => {
    const key = KEY_BY_CODE.get(event.code);
    if (!key) return;
    event.preventDefault();
    guarded((m) => m._playground_key(key.vk, 0));
    if (key.control && held.has(key.control)) {
        held.delete(key.control);
        // A press and release between two frames is a tap: the game sees it for one frame.
        if (pressedSinceFrame.has(key.control)) releaseAfterFrame.add(key.control);
        else setControl(key.control, false);
    }
});
// Keys let go while the page was not looking would stay held for ever.
window.addEventListener('blur', () => {
    for (const control of held) setControl(control, false);
    held.clear();
});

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

function runFrame() {
    guarded((m) => {
        const t0 = performance.now();
        m._playground_frame();
        const answer = JSON.parse(m.UTF8ToString(m._playground_result()));
        timing.moduleMs += performance.now() - t0;
        timing.frames += 1;
        playFrameAudio(m);
        pressedSinceFrame.clear();
        for (const control of releaseAfterFrame) setControl(control, false);
        releaseAfterFrame.clear();
        if (answer.failures && answer.failures.length) {
            trap(new Error(`the stand-in caught the plug-in breaking a rule of the game: ${answer.failures.join('; ')}`));
        }
        if (!firstTick) firstTick = answer.world.tick;
        lastAnswer = answer;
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

// ---- files and buttons ----------------------------------------------------------------
async function readPickedConfig() {
    if (!configHandle && !configFile) return true;
    try {
        const file = configHandle ? await configHandle.getFile() : configFile;
        configText = await file.text();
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
    if (await readPickedConfig()) await start();
});
$('example').addEventListener('click', async () => {
    configFile = configHandle = null;
    configShownAs = 'vehicleconfig.json';
    configText = exampleConfig;
    configName = 'vehicleconfig.json (the example)';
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

writeKeyTable();
view.resize();
await start();
requestAnimationFrame(tick);
