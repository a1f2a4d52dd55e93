// The page's code: replays the session's frames (a compact form of the world log, in the
// #session element). The world view (world-view.js, which a live page shares) draws each
// frame; this page has the timeline, the paths and explosions, which need the whole session,
// the status bar, the hover label and the legend.
import * as THREE from 'three';
import { E, pick, roleLooks, createWorldView, writeLegend } from 'viewer/world-view';

const session = JSON.parse(document.getElementById('session').textContent);
const S = session.strings;
const frames = session.frames;

const ROLES = roleLooks(session.roles);
const TRAIL_COLOURS = [0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf];
const FLASH_FRAMES = 40;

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

const view = createWorldView(document.getElementById('view'), session.roles, { spinAxisOf: (h) => spinAxes.get(h) });
const { scene, controls } = view;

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

// ---- one frame --------------------------------------------------------------------------
let current = 0;

function showFrame(i) {
    current = Math.max(0, Math.min(frames.length - 1, i));
    const f = frames[current];
    view.showFrame(f, S);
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
    view.placeCamera(cameraMode.value);
    writeStatus(f);
    view.render();
}

// ---- cameras ----------------------------------------------------------------------------
const cameraMode = document.getElementById('cameraMode');
cameraMode.addEventListener('change', () => {
    if (cameraMode.value === 'orbit') view.orbitHome();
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
    const focus = view.focus;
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
    view.render();
}
controls.addEventListener('change', requestRender);

// ---- hover labels -----------------------------------------------------------------------
const tip = document.getElementById('tip');
function hover(clientX, clientY) {
    const handle = view.handleAt(clientX, clientY);
    if (handle === null) {
        tip.style.display = 'none';
        return null;
    }
    tip.textContent = view.describe(handle);
    tip.style.display = 'block';
    tip.style.left = `${clientX + 14}px`;
    tip.style.top = `${clientY + 10}px`;
    return handle;
}
view.renderer.domElement.addEventListener('pointermove', (e) => hover(e.clientX, e.clientY));
view.renderer.domElement.addEventListener('pointerleave', () => { tip.style.display = 'none'; });

// ---- drawing and the probe --------------------------------------------------------------
window.addEventListener('resize', () => { view.resize(); view.render(); });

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
    entityCount: view.entityCount,
    // An entity as drawn: where its shape stands, its own axes in the world, its role.
    entity: view.entity,
    handles: view.handles,
    links: view.linkCount,
    trailLength: (handle) => (trails.has(handle) ? trails.get(handle).line.geometry.drawRange.count : 0),
    flashes: () => explosions.filter((x) => x.flash.visible).map((x) => x.at),
    heldControls: () => controlsLabel.textContent,
    hover,
    tipText: () => (tip.style.display === 'none' ? '' : tip.textContent),
    ready: false,
};

// The roles in the session, with the marks only a replay has.
const present = new Set();
for (const f of frames) for (const item of f.e) present.add(S[item[E.role]]);
writeLegend(document.getElementById('legend'), session.roles,
    { title: document.title, present, extraMarks: ['coloured lines are paths', 'orange flashes are explosions'] });
view.resize();
showFrame(0);
window.viewerProbe.ready = true;
