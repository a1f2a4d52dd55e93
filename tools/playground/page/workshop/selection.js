// The workshop's parts: which key of the entry places each part drawn, the part chosen by a
// click, its fields in the side panel, and the handle that moves or turns it.
import * as THREE from 'three';
import { TransformControls } from 'three/examples/jsm/controls/TransformControls.js';
import { $ } from '../dom.js';
import { currentLoad } from '../load.js';
import { view } from '../scene.js';
import { workspace } from '../workspace.js';
import { applyEdit, edits } from './edits.js';
import { spellings, typedNumber } from './numbers.js';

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

// One placing element: its numbers by field, and where each stands in the text (a JSON path).
function element(vehicle, key, index) {
    const entry = workspace.entry(vehicle);
    let value = entry ? entry[key] : undefined;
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
    // Each number shown as the file spells it ("1.50", "-0.0"), not as the value prints.
    spellings(workspace.text, fields.map((f) => f.path)).forEach((s, i) => { fields[i].spelling = s ?? String(fields[i].value); });
    return fields.length ? { vehicle, key, index, fields, get(name) { return fields.find((f) => f.name === name)?.value; } } : null;
}
const elementName = (e) => `${e.key}${e.index !== null ? `[${e.index}]` : ''}`;

// The elements of the driven vehicle's entry that may place a part of this role.
function candidates(role) {
    const drivenName = currentLoad()?.drivenName;
    const entry = workspace.entry(drivenName);
    if (!entry) return [];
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

const entityOf = (handle) => currentLoad()?.answer?.world.entities.find((e) => e.handle === handle) ?? null;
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
const selection = workspace.selection;
export const transform = new TransformControls(view.camera, view.renderer.domElement);
transform.setSize(0.8);
view.scene.add(transform.getHelper());
const proxy = new THREE.Object3D();  // what the handle moves: the part's place, in its parent's axes
view.scene.add(proxy);
let drag = null;  // while the handle is dragged: where it started

function selectHandle(handle) {
    const drivenName = currentLoad()?.drivenName;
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
    const answer = currentLoad()?.answer;
    if (!selection.key || !answer) return null;
    const known = entityOf(selection.handle);
    const same = (x) => x && x.key === selection.key && x.index === selection.index && x.vehicle === selection.vehicle;
    if (known && same(placingElement(known))) return known;
    for (const entity of answer.world.entities) {
        if (PLACING_KEYS[entity.role]?.includes(selection.key) && same(placingElement(entity))) {
            selection.handle = entity.handle;
            return entity;
        }
    }
    return null;
}

export function showPart(note = null) {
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
        // A text field: a number field would hand over its own reading of what was typed
        // ("1." as "1"), never the author's spelling.
        input.type = 'text';
        input.inputMode = 'decimal';
        input.spellcheck = false;
        input.id = `part-${field.name}`;
        input.value = field.spelling;
        input.addEventListener('change', () => {
            // What JSON cannot hold ("1.", ".5", "1e") puts the file's number back; a new
            // spelling of the same value ("1.50" for "1.5") is the author's to choose.
            const typed = typedNumber(input.value);
            if (!typed) {
                input.value = field.spelling;
                return;
            }
            if (typed.text !== field.spelling) applyEdit([{ path: field.path, value: typed.value, spelling: typed.text }], 'typed');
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

export function deselect() {
    Object.assign(selection, { vehicle: null, key: null, index: null, handle: null });
    transform.detach();
    showPart();
}

// Each frame: the handle on the selected part, its axes those of what the part rides on.
export function placeHandle() {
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

// While the handle is held or dragged: the view's own drag would turn the camera under it.
export const handleInUse = () => drag !== null || transform.axis !== null;

// A click (not a drag of the view or of the handle) chooses the part under it.
let pointerDown = null;
view.renderer.domElement.addEventListener('pointerdown', (event) => { pointerDown = { x: event.clientX, y: event.clientY, onHandle: transform.axis !== null }; });
view.renderer.domElement.addEventListener('pointerup', (event) => {
    const down = pointerDown;
    pointerDown = null;
    if (!down || down.onHandle || drag || Math.hypot(event.clientX - down.x, event.clientY - down.y) > 4) return;
    selectHandle(view.handleAt(event.clientX, event.clientY));
});

