// The keyboard and the pad, as the game's controls held in the running load and the key
// messages its keyboard handler reads; the workshop's own keys (undo, redo, Escape) first.
import { $ } from './dom.js';
import { KEY_BY_CODE } from './keys-table.js';
import { currentLoad } from './load.js';
import { resumeAudio } from './sound.js';
import { redo, undo } from './workshop/edits.js';
import { deselect } from './workshop/selection.js';
import { workspace } from './workspace.js';

// The pad's buttons and stick directions, each holding the controls of a key of the table, and the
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

const typing = (target) => target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');

export function listenToKeys() {
    window.addEventListener('keydown', (event) => {
        if (typing(event.target)) return;
        // A list the author used (the camera's) keeps the focus once closed, and would take the
        // game's keys as its own (the arrows change its choice, F picks "free"): they go to the
        // game. Alt with the arrows still opens the list.
        if (event.target?.tagName === 'SELECT') {
            if (event.altKey || !KEY_BY_CODE.has(event.code)) return;
            event.target.blur();
        }
        if (event.ctrlKey && (event.code === 'KeyZ' || event.code === 'KeyY')) {
            event.preventDefault();
            if (!event.repeat) (event.code === 'KeyZ' && !event.shiftKey ? undo : redo)();
            return;
        }
        if (event.code === 'Escape' && workspace.selection.key) {
            deselect();
            return;
        }
        const key = KEY_BY_CODE.get(event.code);
        if (!key || event.ctrlKey && event.code !== 'ControlLeft') return;
        event.preventDefault();
        $('hint').style.display = 'none';
        resumeAudio();
        if (event.repeat) return;
        const load = currentLoad();
        if (!load) return;
        load.useKeyboard(true);
        load.key(key.vk, true);
        for (const control of key.controls || []) load.hold(`key:${key.code}`, control);
    });
    window.addEventListener('keyup', (event) => {
        const key = KEY_BY_CODE.get(event.code);
        if (!key) return;
        event.preventDefault();
        const load = currentLoad();
        if (!load) return;
        load.key(key.vk, false);
        for (const control of key.controls || []) load.letGo(`key:${key.code}`, control);
    });
    // Keys let go while the page was not looking would stay held for ever.
    window.addEventListener('blur', () => currentLoad()?.letGoAll('key:'));
}

// The first pad the browser has, read once a drawn frame (the Gamepad API has no events for
// buttons): what it holds now against what it held before.
export function readPad(load) {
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
        if (load.padHeld.has(input)) continue;
        load.useKeyboard(false);
        $('hint').style.display = 'none';
        resumeAudio();
        for (const control of controlsOf(input)) load.hold(`pad:${input}`, control);
    }
    for (const input of load.padHeld) {
        if (!now.has(input)) for (const control of controlsOf(input)) load.letGo(`pad:${input}`, control);
    }
    load.padHeld.clear();
    for (const input of now) load.padHeld.add(input);
}
