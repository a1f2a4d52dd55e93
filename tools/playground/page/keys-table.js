// The keyboard as the game maps it to its controls, and what each key does per kind of vehicle:
// the table in the side panel.
import { $ } from './dom.js';

// The keyboard and the pad as the game maps them to its controls. A key goes to the plug-in's
// keyboard handler as a key message (virtual-key code) and holds its controls while it is down;
// a pad button (the browser's standard layout: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 6 LT, 7 RT,
// 8 View, 11 right stick press, 12-15 the D-pad) or a stick direction holds the same controls.
// What each does is said per kind of vehicle, as the plug-in's handling reads them; a kind a
// row does not name takes its `all`, and a missing `all` means the plug-in does nothing with it.
export const KEYS = [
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
export const KEY_BY_CODE = new Map(KEYS.map((k) => [k.code, k]));
// What the table says for each kind, named after what the module answers of the type (its
// handling, its flight step, its turret).
const KIND_NAMES = { ground: 'a car or bike', tank: 'a tank', boat: 'a boat', plane: 'a plane or jet', heli: 'a helicopter', cargobob: 'a cargobob', osprey: 'an osprey' };
export const whatKeyDoes = (key, kind) => (kind && key.what[kind]) || key.what.all || (kind ? '(nothing for this vehicle)' : '(in a vehicle only)');

// The table's kind for a type as the module's menu answers it (null: none of the table's).
export function tableKindOf(type) {
    if (!type) return null;
    if (type.flight === 'plane' || type.flight === 'jet') return 'plane';
    if (type.flight !== 'none') return type.flight;
    if (type.handling === 'boat') return 'boat';
    if (type.turret) return 'tank';
    return type.handling === 'ground' ? 'ground' : null;
}

// The table for the vehicle being driven (kind null: none).
let keyTableKind;
export const shownKind = () => keyTableKind;
export function writeKeyTable(kind) {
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

// The rows of the keys whose controls the game sees held.
export function markHeld(controls) {
    for (const key of KEYS) {
        $(`key-${key.code}`).classList.toggle('held', key.controls !== undefined && key.controls.some((c) => controls.includes(c)));
    }
}
