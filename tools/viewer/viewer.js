// The page's code: replays the session's frames (a compact form of the world log, in the
// #session element) with three.js. The world is drawn in its own axes, z up, metres; every
// entity stands at the world pose the log gives it, so what the page shows is where the
// simulator put it, offsets and all.
import * as THREE from 'three';
import { OrbitControls } from 'three/orbit';

const session = JSON.parse(document.getElementById('session').textContent);
const S = session.strings;
const frames = session.frames;

// The fields of one entity in a frame (make-viewer.mjs writes them in this order).
const E = { handle: 0, kind: 1, role: 2, model: 3, pos: 4, rot: 7, vel: 10, visible: 13, parent: 14, offset: 15, attachRot: 18 };
const pick = (item, at) => [item[at], item[at + 1], item[at + 2]];

// Each role's look, from the one list of roles (standin/script/roles.json, which the page
// carries): the stand-in has no model geometry, so each role takes a nominal shape and size,
// centred on its entity's position in the entity's own axes (x right, y forward, z up).
const ROLES = Object.fromEntries(session.roles.map((r) => [r.role, { ...r.viewer, colour: parseInt(r.viewer.colour.slice(1), 16) }]));
// A role the list does not have (a log newer than the page's list): a plain red cube.
const UNLISTED = { shape: 'box', size: [0.4, 0.4, 0.4], colour: 0xd01010 };
const TRAIL_COLOURS = [0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf];
const FLASH_FRAMES = 40;
const DEG = Math.PI / 180;

// ---- scene ------------------------------------------------------------------------------
const view = document.getElementById('view');
const renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
renderer.setPixelRatio(window.devicePixelRatio);
view.appendChild(renderer.domElement);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0xcfd8e3);
const camera = new THREE.PerspectiveCamera(55, 1, 0.05, 5000);
camera.up.set(0, 0, 1);
camera.position.set(-8, -10, 6);
const controls = new OrbitControls(camera, renderer.domElement);
controls.target.set(0, 0, 0.5);
scene.add(new THREE.HemisphereLight(0xffffff, 0x667766, 2.2));
const sun = new THREE.DirectionalLight(0xffffff, 1.6);
sun.position.set(30, -40, 80);
scene.add(sun);

// The ground, its metre grid (and a ten-metre one further out), the water and the axes.
const ground = new THREE.Mesh(new THREE.PlaneGeometry(6000, 6000),
    // Drawn first and leaving no depth: the bottom of everything, so its grid always shows
    // (software renderers interpolate depth over a plane this size too coarsely).
    new THREE.MeshLambertMaterial({ color: 0xa9b79a, depthWrite: false }));
ground.renderOrder = -1;
scene.add(ground);
// A square grid in the x-y plane, each line cut into short pieces: a line one of whose ends
// lies behind the camera is dropped whole by some software renderers.
function grid(size, step, colour, opacity) {
    const half = size / 2, piece = step * 5;
    const points = [];
    for (let k = -half; k <= half; k += step) {
        for (let a = -half; a < half; a += piece) {
            points.push(a, k, 0, a + piece, k, 0, k, a, 0, k, a + piece, 0);
        }
    }
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
    const g = new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: colour, transparent: true, opacity, depthWrite: false }));
    g.userData.step = step;
    scene.add(g);
    return g;
}
const grids = [grid(120, 1, 0x3c4a3c, 0.6), grid(2000, 10, 0x223322, 0.75)];
const water = new THREE.Mesh(new THREE.PlaneGeometry(6000, 6000),
    new THREE.MeshLambertMaterial({ color: 0x2a6fb0, transparent: true, opacity: 0.45, depthWrite: false }));
scene.add(water);
const axes = new THREE.AxesHelper(5);
axes.position.z = 0.01;
scene.add(axes);

// ---- shapes -----------------------------------------------------------------------------
function material(colour) {
    return new THREE.MeshLambertMaterial({ color: colour });
}
function box(x, y, z, colour) {
    return new THREE.Mesh(new THREE.BoxGeometry(x, y, z), material(colour));
}
// A cylinder along the given axis ('x', 'y' or 'z').
function cylinder(radius, length, axis, colour) {
    const g = new THREE.CylinderGeometry(radius, radius, length, 24);
    if (axis === 'x') g.rotateZ(Math.PI / 2);
    if (axis === 'z') g.rotateX(Math.PI / 2);
    return new THREE.Mesh(g, material(colour));
}
function figure(width, height, colour) {
    const g = new THREE.Group();
    const trunk = new THREE.Mesh(new THREE.CapsuleGeometry(width / 2, height - width * 1.6, 4, 12), material(colour));
    trunk.rotation.x = Math.PI / 2;
    trunk.position.z = -width * 0.4;
    const head = new THREE.Mesh(new THREE.SphereGeometry(width * 0.45, 16, 12), material(0xf0c8a0));
    head.position.z = height / 2 - width * 0.45;
    const nose = box(width * 0.2, width * 0.4, width * 0.2, 0x603020);  // which way it faces
    nose.position.set(0, width * 0.45, head.position.z);
    g.add(trunk, head, nose);
    return g;
}
// Blades lie across the axis they spin about; one tip is light, so the turn shows frame to
// frame.
function blades(span, chord, spinAxis, colour) {
    const g = new THREE.Group();
    const long = spinAxis === 'x' ? 1 : 0;  // the blade's length along x, or along y when x is the axle
    const size = [0.05, 0.05, 0.05];
    size[long] = span;
    size[3 - long - 'xyz'.indexOf(spinAxis)] = chord;
    const blade = box(...size, colour);
    const tipSize = size.map((v, i) => (i === long ? v * 0.18 : v * 1.05));
    const tip = box(...tipSize, 0xf4f4f4);
    tip.position.setComponent(long, span * 0.41);
    const hub = cylinder(chord * 0.9, 0.2, spinAxis, 0x333333);
    g.add(blade, tip, hub);
    return g;
}
// The shapes a role's look names, each made from the look's sizes (metres) and colour, and for
// a part that turns, the axis it turns about.
const SHAPES = {
    box: (look) => box(...look.size, look.colour),
    // A box with the front marked, so the heading reads.
    hull: (look) => {
        const g = new THREE.Group();
        const hull = box(...look.size, look.colour);
        const nose = box(1.2, 0.3, 0.5, 0x2c4a90);
        nose.position.y = look.size[1] / 2 + 0.1;
        g.add(hull, nose);
        return g;
    },
    wheel: (look, axle) => {
        const g = new THREE.Group();
        g.add(cylinder(look.size[0], look.size[1], axle, look.colour));
        // A spoke across the face shows the wheel turning.
        const size = [0.62, 0.62, 0.62];
        size['xyz'.indexOf(axle)] = 0.24;
        size[axle === 'z' ? 0 : 2] = 0.1;
        g.add(box(...size, 0xe8e8e8));
        return g;
    },
    // Blades turning about a level axis take the look's levelSize when it has one (a tail
    // rotor is smaller).
    blades: (look, axis) => blades(...(axis !== 'z' && look.levelSize ? look.levelSize : look.size), axis, look.colour),
    cylinder: (look) => cylinder(look.size[0], look.size[1], look.axis, look.colour),
    turret: (look) => {
        const g = new THREE.Group();
        g.add(box(...look.size, look.colour));
        const gun = cylinder(0.09, 2.2, 'y', 0x303820);
        gun.position.y = 1.1 + look.size[1] / 2;
        g.add(gun);
        return g;
    },
    lamp: (look) => new THREE.Mesh(new THREE.SphereGeometry(look.size[0], 16, 12),
        new THREE.MeshLambertMaterial({ color: look.colour, emissive: 0x806000 })),
    figure: (look) => figure(look.size[0], look.size[1], look.colour),
};

// ---- entities ---------------------------------------------------------------------------
const shown = new Map();  // handle -> { group, role, item }
const entityRoot = new THREE.Group();
scene.add(entityRoot);

// What a wheel, rotor or propeller turns about: the angle of its attachment that changes the
// most over the session (a tail rotor spins about x, a main rotor about z), else its role's
// usual axis.
const spinAxes = new Map();
{
    const turned = new Map();
    const last = new Map();
    for (const f of frames) {
        for (const item of f.e) {
            if (!ROLES[S[item[E.role]]]?.spin || !item[E.parent]) continue;
            const h = item[E.handle];
            const r = pick(item, E.attachRot);
            if (last.has(h)) {
                const sum = turned.get(h) || [0, 0, 0];
                last.get(h).forEach((v, i) => {
                    const d = Math.abs(r[i] - v) % 360;
                    sum[i] += Math.min(d, 360 - d);
                });
                turned.set(h, sum);
            }
            last.set(h, r);
        }
    }
    for (const [h, sum] of turned) {
        const most = sum.indexOf(Math.max(...sum));
        if (sum[most] > 0) spinAxes.set(h, 'xyz'[most]);
    }
}

function makeEntity(handle, role) {
    const look = ROLES[role] || UNLISTED;
    const group = SHAPES[look.shape](look, spinAxes.get(handle) || look.spin);
    const g = group.isGroup ? group : new THREE.Group().add(group);
    g.userData.handle = handle;
    g.traverse((o) => {
        if (o.isMesh) {
            o.userData.handle = handle;
            o.userData.opacity = 1;
        }
    });
    entityRoot.add(g);
    return g;
}
function setGhost(group, ghost) {
    if (group.userData.ghost === ghost) return;
    group.userData.ghost = ghost;
    group.traverse((o) => {
        if (!o.isMesh) return;
        o.material.transparent = ghost;
        o.material.opacity = ghost ? 0.18 : 1;
        o.material.depthWrite = !ghost;
        o.material.needsUpdate = true;
    });
}

// The log's rotation (degrees, x pitch, y roll, z yaw) is R = Rz·Rx·Ry: three's order 'ZXY'.
function applyPose(object, p, r) {
    object.position.set(p[0], p[1], p[2]);
    object.rotation.set(r[0] * DEG, r[1] * DEG, r[2] * DEG, 'ZXY');
}

// Thin lines from each attached entity to what it rides on.
const MAX_LINKS = 512;
const linkGeometry = new THREE.BufferGeometry();
linkGeometry.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_LINKS * 6), 3));
const links = new THREE.LineSegments(linkGeometry, new THREE.LineBasicMaterial({ color: 0x202020, transparent: true, opacity: 0.7, depthTest: false }));
links.renderOrder = 2;
links.frustumCulled = false;
scene.add(links);

// ---- trails and explosions --------------------------------------------------------------
// The path of every free game vehicle, drawn up to the current frame.
const trails = new Map();
frames.forEach((f, i) => {
    for (const item of f.e) {
        if (S[item[E.kind]] !== 'vehicle' || item[E.parent] !== 0) continue;
        const h = item[E.handle];
        if (!trails.has(h)) trails.set(h, { frames: [], points: [] });
        trails.get(h).frames.push(i);
        trails.get(h).points.push(...pick(item, E.pos));
    }
});
[...trails.values()].forEach((trail, n) => {
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.Float32BufferAttribute(trail.points, 3));
    trail.line = new THREE.Line(geometry, new THREE.LineBasicMaterial({ color: TRAIL_COLOURS[n % TRAIL_COLOURS.length] }));
    trail.line.frustumCulled = false;
    scene.add(trail.line);
});
// How many of a trail's samples lie at or before frame index i.
function samplesUpTo(list, i) {
    let lo = 0, hi = list.length;
    while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (list[mid] <= i) lo = mid + 1; else hi = mid;
    }
    return lo;
}

const explosions = [];
frames.forEach((f, i) => f.x.forEach((x) => explosions.push({ index: i, kind: x[0], at: [x[1], x[2], x[3]] })));
const flashGeometry = new THREE.SphereGeometry(1, 20, 14);
for (const x of explosions) {
    x.flash = new THREE.Mesh(flashGeometry, new THREE.MeshBasicMaterial({ color: 0xff8a1c, transparent: true, depthWrite: false }));
    x.flash.position.set(...x.at);
    x.mark = new THREE.Mesh(new THREE.CircleGeometry(0.5, 16), new THREE.MeshBasicMaterial({ color: 0x3a2a1a, transparent: true, opacity: 0.6 }));
    x.mark.position.set(x.at[0], x.at[1], x.at[2] + 0.02);
    scene.add(x.flash, x.mark);
}

// Where the game's camera stands and looks.
const gameCamera = new THREE.ArrowHelper(new THREE.Vector3(0, 1, 0), new THREE.Vector3(), 2.5, 0xffffff, 0.6, 0.35);
scene.add(gameCamera);

// ---- one frame --------------------------------------------------------------------------
let current = 0;
let focus = null;  // the vehicle the cameras follow: { position, yaw, handle }

function cameraRotation(f) {
    return new THREE.Euler(f.k[3] * DEG, f.k[4] * DEG, f.k[5] * DEG, 'ZXY');
}

function showFrame(i) {
    current = Math.max(0, Math.min(frames.length - 1, i));
    const f = frames[current];
    const seen = new Set();
    const at = new Map();
    for (const item of f.e) {
        const h = item[E.handle];
        const role = S[item[E.role]];
        let entry = shown.get(h);
        if (entry && entry.role !== role) {
            entityRoot.remove(entry.group);
            entry = null;
        }
        if (!entry) {
            entry = { group: makeEntity(h, role), role };
            shown.set(h, entry);
        }
        entry.item = item;
        entry.group.visible = true;
        applyPose(entry.group, pick(item, E.pos), pick(item, E.rot));
        setGhost(entry.group, item[E.visible] === 0);
        seen.add(h);
        at.set(h, item);
    }
    for (const [h, entry] of shown) {
        if (!seen.has(h)) {
            entityRoot.remove(entry.group);
            shown.delete(h);
        }
    }
    // Attachment lines.
    const buffer = linkGeometry.attributes.position.array;
    let n = 0;
    for (const item of f.e) {
        const parent = at.get(item[E.parent]);
        if (!parent || n >= MAX_LINKS) continue;
        buffer.set([...pick(item, E.pos), ...pick(parent, E.pos)], n * 6);
        ++n;
    }
    linkGeometry.setDrawRange(0, n * 2);
    linkGeometry.attributes.position.needsUpdate = true;
    for (const trail of trails.values()) trail.line.geometry.setDrawRange(0, samplesUpTo(trail.frames, current));
    for (const x of explosions) {
        const age = current - x.index;
        x.flash.visible = age >= 0 && age < FLASH_FRAMES;
        if (x.flash.visible) {
            x.flash.scale.setScalar(0.6 + 3.0 * age / FLASH_FRAMES);
            x.flash.material.opacity = 0.9 * (1 - age / FLASH_FRAMES);
        }
        x.mark.visible = age >= 0;
    }
    // The planes.
    ground.position.z = f.g;
    water.visible = f.w !== null;
    if (f.w !== null) water.position.z = f.w;
    // The focus: the newest add-on vehicle, else the newest game vehicle, else the player (the
    // roles' focus ranks).
    let chosen = null;
    for (const item of f.e) {
        const role = S[item[E.role]];
        const rank = ROLES[role]?.focus || 0;
        if (rank > 0 && (!chosen || rank > chosen.rank || (rank === chosen.rank && item[E.handle] > chosen.item[E.handle]))) chosen = { rank, item };
    }
    const previous = focus;
    focus = chosen ? { handle: chosen.item[E.handle], position: new THREE.Vector3(...pick(chosen.item, E.pos)), yaw: chosen.item[E.rot + 2] * DEG, item: chosen.item } : null;
    for (const g of grids) {
        const c = focus ? focus.position : new THREE.Vector3();
        g.position.set(Math.round(c.x / (g.userData.step * 10)) * g.userData.step * 10, Math.round(c.y / (g.userData.step * 10)) * g.userData.step * 10, f.g);
    }
    ground.position.x = water.position.x = focus ? focus.position.x : 0;
    ground.position.y = water.position.y = focus ? focus.position.y : 0;
    const camRot = cameraRotation(f);
    gameCamera.position.set(f.k[0], f.k[1], f.k[2]);
    gameCamera.setDirection(new THREE.Vector3(0, 1, 0).applyEuler(camRot));
    placeCamera(previous);
    writeStatus(f);
    render();
}

// ---- cameras ----------------------------------------------------------------------------
const cameraMode = document.getElementById('cameraMode');
function placeCamera(previous) {
    const mode = cameraMode.value;
    controls.enabled = mode === 'orbit' || mode === 'free';
    gameCamera.visible = mode !== 'game';
    if (!focus) return;
    if (mode === 'orbit') {
        // The view keeps its angle and distance while its centre rides with the vehicle.
        const delta = previous && previous.handle === focus.handle
            ? focus.position.clone().sub(previous.position)
            : focus.position.clone().sub(controls.target);
        controls.target.add(delta);
        camera.position.add(delta);
        controls.update();
    } else if (mode === 'follow') {
        const back = new THREE.Vector3(Math.sin(focus.yaw), -Math.cos(focus.yaw), 0).multiplyScalar(12);
        camera.position.copy(focus.position).add(back).add(new THREE.Vector3(0, 0, 5));
        camera.lookAt(focus.position);
    } else if (mode === 'game') {
        const f = frames[current];
        const r = cameraRotation(f);
        camera.position.set(f.k[0], f.k[1], f.k[2]);
        const ahead = new THREE.Vector3(0, 1, 0).applyEuler(r);
        camera.up.set(0, 0, 1).applyEuler(r);
        camera.lookAt(camera.position.clone().add(ahead));
        camera.up.set(0, 0, 1);
    }
}
cameraMode.addEventListener('change', () => {
    if (cameraMode.value === 'orbit' && focus) {
        controls.target.copy(focus.position);
        camera.position.copy(focus.position).add(new THREE.Vector3(-8, -10, 6));
    }
    showFrame(current);
});

// ---- timeline ---------------------------------------------------------------------------
const slider = document.getElementById('slider');
const playButton = document.getElementById('play');
const speedSelect = document.getElementById('speed');
slider.max = String(frames.length - 1);
let playing = false;
let carried = 0;  // milliseconds of game time not yet shown
let lastTime = null;

function setPlaying(on) {
    playing = on && current < frames.length - 1;
    playButton.innerHTML = playing ? '&#10073;&#10073; pause' : '&#9654; play';
    lastTime = null;
    carried = 0;
    requestRender();
}
playButton.addEventListener('click', () => setPlaying(!playing));
document.getElementById('back').addEventListener('click', () => { setPlaying(false); showFrame(current - 1); });
document.getElementById('next').addEventListener('click', () => { setPlaying(false); showFrame(current + 1); });
slider.addEventListener('input', () => showFrame(Number(slider.value)));
window.addEventListener('keydown', (e) => {
    if (e.target.tagName === 'SELECT') return;
    if (e.key === ' ') { setPlaying(!playing); e.preventDefault(); }
    if (e.key === 'ArrowLeft') { setPlaying(false); showFrame(current - 1); }
    if (e.key === 'ArrowRight') { setPlaying(false); showFrame(current + 1); }
});

const frameLabel = document.getElementById('frame');
const stateLabel = document.getElementById('state');
const controlsLabel = document.getElementById('controls');
function writeStatus(f) {
    slider.value = String(current);
    const seconds = (f.t - frames[0].t) / 1000;
    frameLabel.textContent = `frame ${f.f} (${current + 1}/${frames.length}) · ${seconds.toFixed(2)} s`;
    if (focus) {
        const v = pick(focus.item, E.vel);
        const speed = Math.hypot(...v);
        const height = focus.item[E.pos + 2] - f.g;
        stateLabel.textContent = `${S[focus.item[E.role]]} ${focus.handle}: ${speed.toFixed(1)} m/s, ${height.toFixed(1)} m up`;
    } else {
        stateLabel.textContent = '';
    }
    controlsLabel.textContent = f.c.length ? f.c.map((c) => S[c]).join(', ') : '(none)';
}

// Drawn when something changed, not at the display's rate: software WebGL is slow.
let frameRequested = false;
function requestRender() {
    if (!frameRequested) {
        frameRequested = true;
        requestAnimationFrame(tick);
    }
}
function tick(time) {
    frameRequested = false;
    if (playing) {
        if (lastTime !== null) {
            carried += (time - lastTime) * Number(speedSelect.value);
            let i = current;
            while (i < frames.length - 1 && frames[i + 1].t - frames[current].t <= carried) ++i;
            if (i !== current) {
                carried -= frames[i].t - frames[current].t;
                showFrame(i);
            }
            if (current >= frames.length - 1) setPlaying(false);
        }
        lastTime = time;
        requestRender();
    }
    render();
}
controls.addEventListener('change', requestRender);

// ---- hover labels -----------------------------------------------------------------------
const tip = document.getElementById('tip');
const raycaster = new THREE.Raycaster();
const pointer = new THREE.Vector2();
function describe(h) {
    const entry = shown.get(h);
    if (!entry) return '';
    const item = entry.item;
    const fmt = (v) => v.map((x) => x.toFixed(2)).join(', ');
    let text = `${entry.role} · ${S[item[E.model]]} · handle ${h}\nat ${fmt(pick(item, E.pos))}`;
    if (item[E.parent]) text += `\non ${item[E.parent]} at offset ${fmt(pick(item, E.offset))}, turned ${fmt(pick(item, E.attachRot))}`;
    if (!item[E.visible]) text += '\nhidden';
    return text;
}
function hover(clientX, clientY) {
    const rect = renderer.domElement.getBoundingClientRect();
    pointer.set(((clientX - rect.left) / rect.width) * 2 - 1, -((clientY - rect.top) / rect.height) * 2 + 1);
    raycaster.setFromCamera(pointer, camera);
    // A solid shape before a ghost: the hidden base vehicle encloses the body.
    const hits = raycaster.intersectObjects(entityRoot.children, true);
    const hit = hits.find((x) => !x.object.material.transparent) || hits[0];
    if (!hit) {
        tip.style.display = 'none';
        return null;
    }
    tip.textContent = describe(hit.object.userData.handle);
    tip.style.display = 'block';
    tip.style.left = `${clientX + 14}px`;
    tip.style.top = `${clientY + 10}px`;
    return hit.object.userData.handle;
}
renderer.domElement.addEventListener('pointermove', (e) => hover(e.clientX, e.clientY));
renderer.domElement.addEventListener('pointerleave', () => { tip.style.display = 'none'; });

// ---- legend -----------------------------------------------------------------------------
function writeLegend() {
    const present = new Set();
    for (const f of frames) for (const item of f.e) present.add(S[item[E.role]]);
    const hex = (c) => '#' + c.toString(16).padStart(6, '0');
    const rows = Object.entries(ROLES).filter(([role]) => present.has(role))
        .map(([role, r]) => `<div><span class="swatch" style="background:${hex(r.colour)}"></span><b>${role}</b>: ${r.legend}${r.spin ? ', turning about the axis its attachment turns' : ''}</div>`);
    document.getElementById('legend').innerHTML = `<details open><summary><b>${document.title.replace(/&/g, '&amp;').replace(/</g, '&lt;')}</b>: legend</summary>${rows.join('')}` +
        '<div class="note">Sizes are nominal (the simulator has no model geometry); each shape is centred where the log puts its entity, in its own axes. ' +
        'Thin lines join parts to what they ride on; coloured lines are paths; orange flashes are explosions; the white arrow is the game camera. ' +
        'Grid: 1 m (10 m further out); axes at the origin: x red, y green, z blue. Drag to orbit, wheel to zoom; hover for a part\'s role, model and handle.</div></details>';
}

// ---- drawing and the probe --------------------------------------------------------------
function resize() {
    const w = view.clientWidth, h = view.clientHeight;
    renderer.setSize(w, h, false);
    renderer.domElement.style.width = w + 'px';
    renderer.domElement.style.height = h + 'px';
    camera.aspect = w / Math.max(1, h);
    camera.updateProjectionMatrix();
}
function render() {
    renderer.render(scene, camera);
}
window.addEventListener('resize', () => { resize(); render(); });

// What tests read: the scene as drawn, not the data it was drawn from.
function frameIndex(frameNumber) {
    return frames.findIndex((f) => f.f === frameNumber);
}
window.viewerProbe = {
    frameCount: frames.length,
    frameNumbers: () => frames.map((f) => f.f),
    // Shows the frame with that number; answers false when the session has none.
    setFrame(frameNumber) {
        const i = frameIndex(frameNumber);
        if (i < 0) return false;
        setPlaying(false);
        showFrame(i);
        return true;
    },
    setCameraMode(mode) {
        cameraMode.value = mode;
        cameraMode.dispatchEvent(new Event('change'));
    },
    entityCount: () => [...shown.values()].filter((e) => e.group.visible && e.group.parent === entityRoot).length,
    // An entity as drawn: where its shape stands, its own axes in the world, its role.
    entity(handle) {
        const entry = shown.get(handle);
        if (!entry) return null;
        entry.group.updateMatrixWorld(true);
        const axis = (x, y, z) => new THREE.Vector3(x, y, z).transformDirection(entry.group.matrixWorld).toArray();
        const p = new THREE.Vector3().setFromMatrixPosition(entry.group.matrixWorld);
        const screen = p.clone().project(camera);
        const rect = renderer.domElement.getBoundingClientRect();
        return {
            role: entry.role,
            model: S[entry.item[E.model]],
            position: p.toArray(),
            right: axis(1, 0, 0),
            forward: axis(0, 1, 0),
            up: axis(0, 0, 1),
            ghosted: !!entry.group.userData.ghost,
            screen: [rect.left + (screen.x + 1) / 2 * rect.width, rect.top + (1 - screen.y) / 2 * rect.height],
        };
    },
    handles: () => [...shown.keys()],
    links: () => linkGeometry.drawRange.count / 2,
    trailLength: (handle) => (trails.has(handle) ? trails.get(handle).line.geometry.drawRange.count : 0),
    flashes: () => explosions.filter((x) => x.flash.visible).map((x) => x.at),
    heldControls: () => controlsLabel.textContent,
    hover,
    tipText: () => (tip.style.display === 'none' ? '' : tip.textContent),
    ready: false,
};

writeLegend();
resize();
showFrame(0);
window.viewerProbe.ready = true;
