// The keyboard as the game maps it to its controls, and what each key does per kind of vehicle:
// the table in the side panel.
import { $ } from './dom.js';

// The keyboard and the pad as the game maps them to its controls. A key goes to the plug-in's
// keyboard handler as a key message (virtual-key code) and holds its controls while it is down;
// a pad button (the browser's standard layout: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 6 LT, 7 RT,
// 8 View, 11 right stick press, 12-15 the D-pad) or a stick direction holds the same controls.
// What each does is said for what the player is in, as the plug-in's handling reads them and as
// the world then moves: a kind of add-on vehicle a row does not name takes its `all`; on foot
// (`foot`) and in one of the game's own vehicles (`game`) only their own words count; and
// `anywhere` holds wherever the player is. The numbers are the handling's own constants: the
// flying vehicles are held up by nothing but the plug-in's pushes.
export const KEYS = [
    { code: 'F7', vk: 0x76, label: 'F7', pad: 'hold RB, press D-pad right', what: { anywhere: 'opens and closes the menu' } },
    { code: 'ArrowUp', vk: 0x26, label: '\u2191', controls: ['INPUT_GAME_MENU_UP'], pad: 'D-pad up', what: { anywhere: 'menu: up' } },
    { code: 'ArrowDown', vk: 0x28, label: '\u2193', controls: ['INPUT_GAME_MENU_DOWN'], pad: 'D-pad down', what: { anywhere: 'menu: down' } },
    { code: 'Enter', vk: 0x0d, label: 'Enter', controls: ['INPUT_GAME_MENU_ACCEPT'], pad: 'A', what: { anywhere: 'menu: choose' } },
    { code: 'Backspace', vk: 0x08, label: 'Backspace', controls: ['INPUT_GAME_MENU_CANCEL'], pad: 'B', what: { anywhere: 'menu: back' } },
    {
        code: 'KeyW', vk: 0x57, label: 'W', controls: ['INPUT_MOVE_UP_ONLY'], pad: 'left stick up',
        what: {
            ground: 'throttle, up to the entry\'s topSpeed, with the engine running and the wheels on the ground',
            tank: 'throttle, up to the entry\'s topSpeed, with the engine running and the tracks on the ground',
            boat: 'throttle: 0.18 m/s faster a frame, up to 100 mph (not while S is held; with the engine off too)',
            plane: 'nothing: a plane has no pitch control',
            heli: 'tips the nose down, only while it moves under 20 mph, up and down included: after rising faster than that, W does nothing until it slows',
            osprey: 'tips the nose down, only while it moves under 20 mph, up and down included, in either mode',
        },
    },
    {
        code: 'KeyS', vk: 0x53, label: 'S', controls: ['INPUT_MOVE_DOWN_ONLY'], pad: 'left stick down',
        what: {
            ground: 'under 6 m/s reverses, faster brakes gently; the brake lights show (with AltHandling, the game\'s own brake)',
            tank: 'under 6 m/s reverses, faster brakes gently',
            boat: 'no brake: it only stops W\'s push, and the water slows the boat',
            plane: 'nothing: a plane has no brake',
            heli: 'tips the nose up, only while it moves under 20 mph, up and down included: after rising faster than that, S does nothing until it slows',
            osprey: 'tips the nose up, only while it moves under 20 mph, up and down included, in either mode',
        },
    },
    {
        code: 'KeyA', vk: 0x41, label: 'A', controls: ['INPUT_MOVE_LEFT_ONLY'], pad: 'left stick left',
        what: {
            ground: 'steers left (the game steers, once the vehicle rolls)', tank: 'steers left (the game steers, once the tank rolls)',
            boat: 'steers left (the game steers, once the boat moves)', plane: 'turns left; with Space, banks left',
            heli: 'tilts left; with Space, turns left',
            osprey: 'hovering: tilts left (with Space, turns too); in forward flight: turns left (with Space, banks)',
        },
    },
    {
        code: 'KeyD', vk: 0x44, label: 'D', controls: ['INPUT_MOVE_RIGHT_ONLY'], pad: 'left stick right',
        what: {
            ground: 'steers right (the game steers, once the vehicle rolls)', tank: 'steers right (the game steers, once the tank rolls)',
            boat: 'steers right (the game steers, once the boat moves)', plane: 'turns right; with Space, banks right',
            heli: 'tilts right; with Space, turns right',
            osprey: 'hovering: tilts right (with Space, turns too); in forward flight: turns right (with Space, banks)',
        },
    },
    {
        code: 'ShiftLeft', vk: 0x10, label: 'Shift', controls: ['INPUT_SPRINT'], pad: 'A',
        what: {
            ground: 'throttle, as W', tank: 'throttle, as W',
            plane: 'throttle: 0.09 m/s faster a frame; under 5 m/s and 1.75 m up it is lifted instead, to take off; let go, nothing holds it up: it falls',
            heli: 'lift: climbs while held (engine running); let go, the lift is gone in 25 frames and it falls freely',
            osprey: 'hovering: lift, climbs while held, falls once let go; in forward flight: under 5 mph it climbs below 7 m and speeds up from 17 m (between, nothing), over 5 mph 0.13 m/s faster a frame; let go, it falls',
        },
    },
    {
        code: 'Space', vk: 0x20, label: 'Space', controls: ['INPUT_JUMP'], pad: 'X',
        what: {
            tank: 'fires the cannon where the camera looks, once a press (the turret follows the camera)', plane: 'with A or D: banks',
            heli: 'with A or D: turns', osprey: 'with A or D: turns (hovering) or banks (forward flight)',
        },
    },
    {
        code: 'KeyX', vk: 0x58, label: 'X', controls: ['INPUT_VEH_HANDBRAKE'], pad: 'LB',
        what: { ground: 'handbrake (the game\'s); the brake lights show', tank: 'handbrake (the game\'s)' },
    },
    {
        code: 'ControlLeft', vk: 0x11, label: 'Ctrl', controls: ['INPUT_ATTACK'], pad: 'RT',
        what: {
            all: 'fires the weapons of an entry with a weaponType', cargobob: 'opens or closes the rear door; fires with a weaponType',
            osprey: 'switches between hovering and forward flight (the thrusters swing a degree a frame); fires with a weaponType',
        },
    },
    { code: 'KeyZ', vk: 0x5a, label: 'Z', controls: ['INPUT_AIM'], pad: 'LT', what: { osprey: 'opens or closes the ramp' } },
    {
        code: 'KeyV', vk: 0x56, label: 'V', controls: ['INPUT_NEXT_CAMERA'], pad: 'View',
        what: {
            all: 'the next camera distance of ThirdPersonCamDistances', foot: 'the game\'s own camera: the plug-in\'s distances are for driving',
            game: 'the game\'s own camera: the plug-in\'s distances are for its own vehicles',
        },
    },
    {
        code: 'AltLeft', vk: 0x12, label: 'Alt', controls: ['INPUT_REVEAL_HUD'], pad: 'right stick press',
        what: { all: 'starts or stops the engine', boat: 'starts or stops the engine (a boat runs either way)', osprey: 'starts or stops the engine (an osprey flies either way)' },
    },
    {
        code: 'KeyF', vk: 0x46, label: 'F', controls: ['INPUT_ENTER', 'INPUT_VEH_EXIT'], pad: 'Y',
        what: {
            all: 'gets out (the game\'s exit)', game: 'gets out (the game\'s exit)',
            foot: 'gets in: within 5 m of the add-on car or bike (2 m with the horse along) or 7 m of any other, the plug-in\'s warp key seats you; else the game\'s own enter',
        },
    },
];
export const KEY_BY_CODE = new Map(KEYS.map((k) => [k.code, k]));
// What the table says for each kind, named after what the module answers of the type (its
// handling, its flight step, its turret).
const KIND_NAMES = {
    foot: 'on foot', game: 'in a vehicle of the game\'s own', ground: 'a car or bike', tank: 'a tank', boat: 'a boat',
    plane: 'a plane or jet', heli: 'a helicopter', cargobob: 'a cargobob', osprey: 'an osprey',
};
// A cargobob is flown by the helicopter's step: its rows are the helicopter's, but for the words
// of its own (the rear door).
const FLIES_AS = { cargobob: 'heli' };
export function whatKeyDoes(key, kind) {
    const own = key.what[kind] ?? key.what[FLIES_AS[kind]] ?? (kind !== 'foot' && kind !== 'game' ? key.what.all : undefined) ?? key.what.anywhere;
    if (own) return own;
    if (kind === 'foot') return '(in a vehicle only)';
    return kind === 'game' ? '(the game\'s own: the plug-in leaves its vehicles alone)' : '(nothing for this vehicle)';
}

// The table's kind for a type as the module's menu answers it (null: none of the table's).
export function tableKindOf(type) {
    if (!type) return null;
    if (type.flight === 'plane' || type.flight === 'jet') return 'plane';
    if (type.flight !== 'none') return type.flight;
    if (type.handling === 'boat') return 'boat';
    if (type.turret) return 'tank';
    return type.handling === 'ground' ? 'ground' : null;
}

// The table for what the player is in (kind 'foot': on foot; 'game': one of the game's own
// vehicles; else the kind of the add-on vehicle's entry), as the world has it: a spawn the
// game refused leaves the player where they were, whatever the menu chose.
export function seatKind(load, workspace) {
    const world = load.answer?.world;
    const seat = load.answer?.seat ?? 0;
    if (!world || seat === 0) return 'foot';
    const role = (handle) => world.entities.find((e) => e.handle === handle)?.role;
    if (role(seat) !== 'base') return 'game';
    // The entry is told by its body, which rides on the base; of entries sharing a body, the
    // one the menu chose.
    const bodies = world.entities.filter((e) => e.attachedTo === seat && e.role === 'body').map((e) => e.model.toLowerCase());
    const vehicles = workspace.parsed()?.Config?.Vehicles;
    const entries = vehicles && typeof vehicles === 'object' ? Object.entries(vehicles) : [];
    const fits = entries.filter(([, e]) => e && typeof e === 'object' && typeof e.objectModel === 'string' && bodies.includes(e.objectModel.toLowerCase()));
    const [, entry] = fits.find(([name]) => name === load.drivenName) ?? fits[0] ?? [];
    return (entry && tableKindOf(load.typeInfo(entry.type))) ?? 'game';
}

let keyTableKind;
export const shownKind = () => keyTableKind;
export function writeKeyTable(kind) {
    if (kind === keyTableKind) return;
    keyTableKind = kind;
    $('keysFor').textContent = `(${KIND_NAMES[kind]})`;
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
