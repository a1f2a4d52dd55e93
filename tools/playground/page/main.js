// The playground page: the plug-in and the stand-in, built to WebAssembly (the module's
// factory, createPlaygroundModule, is embedded in the page), driven a frame at a time by the
// keyboard and the pad, drawn with the 3D viewer's own world view and the HUD record on a
// canvas above it.
//
// A load is one module: "Reload" makes a new one, so the plug-in starts from its values at
// load with the file as it is now, as a restarted game would.
//
// It is also the author's workshop: their own meshes drawn in place of the role shapes, a part
// clicked and placed by number or by handle, each change written into the author's text where
// the number stands and tried at once in a fresh load with the same vehicle spawned again, and
// the text saved back with every other byte as it was.
import { E, pick } from '../../viewer/world-view.js';
import { compactFrame } from '../../viewer/compact.mjs';
import { $ } from './dom.js';
import { drawHud } from './hud.js';
import { listenToKeys, readPad } from './input.js';
import { markHeld, seatKind, writeKeyTable } from './keys-table.js';
import { currentLoad } from './load.js';
import { intern, keepPace, strings, view } from './scene.js';
import { resumeOrStart } from './session-store.js';
import { makeTestInterface } from './test-interface.js';
import { listenToFiles } from './workshop/files.js';
import { handleInUse, placeHandle } from './workshop/selection.js';
import { workspace } from './workspace.js';

const MPH_PER_MPS = 2.236936;

// The side panel's account of the frame: the vehicle, its speed and height, what is held, and
// the key table of what the player drives.
function writeState(load) {
    const line = load.answer.world;
    $('frame').textContent = `${line.frame} (${((line.tick - load.firstTick) / 1000).toFixed(1)} s)`;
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
    writeKeyTable(seatKind(load, workspace));
    markHeld(line.controls);
}

function draw() {
    const load = currentLoad();
    if (!load?.answer) {
        drawHud(null);
        view.render();
        return;
    }
    view.showFrame(compactFrame(load.answer.world, intern), strings);
    view.placeCamera($('cameraMode').value);
    placeHandle();
    // The view's own drag would turn the camera under the part's handle.
    if (handleInUse()) view.controls.enabled = false;
    view.render();
    drawHud(load.answer);
    writeState(load);
}

let lastTime = null;
function tick(time) {
    requestAnimationFrame(tick);
    keepPace(time);
    const load = currentLoad();
    if (load) readPad(load);
    if (lastTime !== null && load?.running) load.catchUp(time - lastTime);
    lastTime = time;
    draw();
}

listenToKeys();
listenToFiles();
window.playground = makeTestInterface();
writeKeyTable('foot');
view.resize();
await resumeOrStart();
requestAnimationFrame(tick);
