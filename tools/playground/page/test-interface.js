// For the tests and the benchmark: the running page, read as they need it, and a session script
// played whole in a module of its own, as addon-sim plays it (the world log and its outcome).
// Everything else they do, they do as a user does, through the page.
import * as THREE from 'three';
import { shownKind, writeKeyTable } from './keys-table.js';
import { currentLoad, loadCount, playSession, timing } from './load.js';
import { pace, view } from './scene.js';
import { sessionKept } from './session-store.js';
import { heard } from './sound.js';
import { edits } from './workshop/edits.js';
import { transform } from './workshop/selection.js';
import { workspace } from './workspace.js';

export function makeTestInterface() {
    return {
        get answer() { return currentLoad()?.answer ?? null; },
        get running() { return currentLoad()?.running ?? false; },
        get module() { return currentLoad()?.module ?? null; },
        get loads() { return loadCount(); },
        // The HUD picture's SVG for the frame the canvas shows (no background).
        hudPicture() { return currentLoad()?.guarded((m) => m.UTF8ToString(m._playground_hud_picture())) ?? ''; },
        timing,
        pace,
        heard,
        view,
        selection: workspace.selection,
        edits,
        transform,
        get configText() { return workspace.text; },
        get drivenName() { return currentLoad()?.drivenName ?? null; },
        get keyTableKind() { return shownKind(); },
        writeKeyTable,
        meshReports: workspace.meshReports,
        // The session as it is now is the one the browser keeps.
        get sessionKept() { return sessionKept(); },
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
        playSession(script, config = workspace.text, logWorld = true) {
            return playSession(script, config, logWorld);
        },
    };
}
