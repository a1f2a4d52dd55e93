#!/usr/bin/env node
// Measures the playground page in headless Chromium: the module's time per frame playing a
// session script whole (the plug-in, the stand-in and the world log, as addon-sim does), and
// the page's frame rate while a car is driven (module, 3D view and HUD together), and an edit's
// time (a number typed into a part's field to the vehicle standing again), and last the frame
// rate again with the car's body drawn with a 200 000-triangle mesh of the author's. Prints
// one JSON object. Not a test: scripts/bench-playground.sh puts it beside the native figure.
//
//     node tools/playground/bench-playground.mjs PAGE.html SCRIPT [RUNS]
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { guardPage, launchChromium } from '../viewer/browser.mjs';

const [pagePath, scriptPath, runsText = '5'] = process.argv.slice(2);
if (!pagePath || !scriptPath) {
    console.error('usage: bench-playground.mjs PAGE.html SCRIPT [RUNS]');
    process.exit(2);
}
const script = readFileSync(scriptPath, 'utf8');
const browser = await launchChromium();
try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 760 } });
    const pageUrl = pathToFileURL(resolve(pagePath)).href;
    // A page that errs measures nothing worth keeping: say so on standard error.
    guardPage(page, pageUrl, (message) => console.error(`bench-playground: ${message}`));
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.playground?.running && window.playground.answer);

    // The session, whole, in a fresh module each time, with its world log and without; the
    // best run of each is the figure.
    const best = {};
    for (const logWorld of [false, true]) {
        for (let i = 0; i < Number(runsText); ++i) {
            const run = await page.evaluate(async ([s, log]) => {
                const played = await window.playground.playSession(s, undefined, log);
                const outcome = JSON.parse(played.text.trim().split('\n').pop());
                return { msPerFrame: played.ms / outcome.frames, frames: outcome.frames, ok: outcome.ok };
            }, [script, logWorld]);
            if (!run.ok) throw new Error('the session failed in the page');
            const key = logWorld ? 'withWorldLog' : 'plugInAndStandIn';
            if (!best[key] || run.msPerFrame < best[key].msPerFrame) best[key] = run;
        }
    }

    // Driving: the first car spawned, the throttle held; frames drawn a second, and the
    // module's share of each game frame.
    await page.click('#stage');
    // Each key given the frames to act on, however slowly the machine runs them.
    const step = async (key) => {
        const from = await page.evaluate(() => window.playground.answer?.world.frame ?? 0);
        await page.keyboard.press(key);
        await page.waitForFunction((f) => (window.playground.answer?.world.frame ?? 0) >= f + 3, from);
        await page.waitForTimeout(100);
    };
    await step('F7'); await step('Enter'); await step('Enter'); await step('Enter');
    await page.waitForTimeout(1500);
    await step('F7');
    await page.keyboard.down('KeyW');
    // Time for the view to settle on the pixels it can afford.
    await page.waitForTimeout(6000);
    const drive = await driving(page);
    await page.keyboard.up('KeyW');

    // Editing: a part clicked, numbers typed; from each typed number to the vehicle standing
    // again (a new module, the plug-in loaded, the vehicle spawned through the menu).
    await page.click('#example');
    await page.waitForFunction(() => window.playground?.running && window.playground.answer?.world.frame > 2);
    await step('F7'); await step('Enter'); await step('Enter'); await step('Enter');
    await page.waitForFunction(() => window.playground.answer?.world.entities.some((e) => e.role === 'driver'));
    await step('F7');
    await page.waitForTimeout(500);
    const wheel = await page.evaluate(() => {
        const w = window.playground.answer.world.entities.filter((e) => e.role === 'wheel').sort((a, b) => b.offset[0] - a.offset[0])[0];
        return window.playground.view.entity(w.handle).screen;
    });
    await page.mouse.click(wheel[0], wheel[1]);
    await page.waitForSelector('#part-x');
    const editMs = [];
    for (let i = 0; i < Number(runsText) * 2; ++i) {
        const count = await page.evaluate(() => window.playground.edits.count);
        await page.fill('#part-x', String(0.8 + 0.01 * (i + 1)));
        await page.press('#part-x', 'Enter');
        await page.waitForFunction((n) => window.playground.edits.count > n, count);
        editMs.push(await page.evaluate(() => window.playground.edits.lastMs));
        await page.waitForTimeout(300);
    }
    editMs.sort((a, b) => a - b);
    const edit = { runs: editMs.length, medianMs: editMs[Math.floor(editMs.length / 2)], worstMs: editMs[editMs.length - 1] };

    // Driving again, the car's body drawn with an author's mesh of 200 000 triangles (last, so
    // that the figures before are the plain page's).
    await page.click('#stage');
    await page.keyboard.press('Escape');
    const body = heavyBody();
    await page.setInputFiles('#meshFiles', { name: 'p_cart01x.glb', mimeType: 'model/gltf-binary', buffer: body.bytes });
    await page.waitForFunction(() => window.playground.meshReports.some((r) => r.file === 'p_cart01x.glb' && r.ok));
    await page.keyboard.down('KeyW');
    await page.waitForTimeout(6000);
    const heavyDrive = { ...await driving(page), triangles: body.triangles, vertices: body.vertices };
    await page.keyboard.up('KeyW');
    console.log(JSON.stringify({ session: best, drive, heavyDrive, edit }));
} finally {
    await browser.close();
}

// Over five seconds of the page as it runs: frames drawn a second, game frames a second, and
// the module's time a game frame.
function driving(page) {
    return page.evaluate(() => new Promise((done) => {
        const t = window.playground.timing;
        const from = { frames: t.frames, ms: t.moduleMs };
        let draws = 0;
        const start = performance.now();
        const count = (now) => {
            ++draws;
            if (now - start < 5000) requestAnimationFrame(count);
            else done({ drawsPerSecond: draws / ((now - start) / 1000), gameFramesPerSecond: (t.frames - from.frames) / ((now - start) / 1000),
                moduleMsPerFrame: (t.moduleMs - from.ms) / (t.frames - from.frames), resolution: window.playground.pace.resolution,
                speed: document.getElementById('speed').textContent });
        };
        requestAnimationFrame(count);
    }));
}

// A car's body as an author might export it from a sculpting tool: an ellipsoid of 200 000
// triangles (250 rings of 400), 1.2 m wide, 3.6 m long and 0.8 m high, as a binary glTF (y up).
function heavyBody() {
    const rings = 250, segments = 400;
    const positions = new Float32Array((rings + 1) * (segments + 1) * 3);
    let k = 0;
    for (let r = 0; r <= rings; ++r) {
        const theta = (Math.PI * r) / rings;
        for (let s = 0; s <= segments; ++s) {
            const phi = (2 * Math.PI * s) / segments;
            positions[k++] = 0.6 * Math.sin(theta) * Math.cos(phi);
            positions[k++] = 0.4 * Math.cos(theta) + 0.5;
            positions[k++] = 1.8 * Math.sin(theta) * Math.sin(phi);
        }
    }
    const indices = new Uint32Array(rings * segments * 6);
    k = 0;
    for (let r = 0; r < rings; ++r) {
        for (let s = 0; s < segments; ++s) {
            const a = r * (segments + 1) + s, b = a + segments + 1;
            indices.set([a, b, a + 1, b, b + 1, a + 1], k);
            k += 6;
        }
    }
    const min = [Infinity, Infinity, Infinity], max = [-Infinity, -Infinity, -Infinity];
    positions.forEach((p, i) => {
        min[i % 3] = Math.min(min[i % 3], p);
        max[i % 3] = Math.max(max[i % 3], p);
    });
    const bin = Buffer.concat([Buffer.from(positions.buffer), Buffer.from(indices.buffer)]);
    const json = {
        asset: { version: '2.0' }, scene: 0, scenes: [{ nodes: [0] }], nodes: [{ mesh: 0 }],
        meshes: [{ primitives: [{ attributes: { POSITION: 0 }, indices: 1 }] }],
        accessors: [
            { bufferView: 0, componentType: 5126, count: positions.length / 3, type: 'VEC3', min, max },
            { bufferView: 1, componentType: 5125, count: indices.length, type: 'SCALAR' },
        ],
        bufferViews: [{ buffer: 0, byteOffset: 0, byteLength: positions.byteLength }, { buffer: 0, byteOffset: positions.byteLength, byteLength: indices.byteLength }],
        buffers: [{ byteLength: bin.length }],
    };
    let text = Buffer.from(JSON.stringify(json));
    text = Buffer.concat([text, Buffer.alloc((4 - (text.length % 4)) % 4, 0x20)]);
    const chunk = (type, data) => { const h = Buffer.alloc(8); h.writeUInt32LE(data.length, 0); h.writeUInt32LE(type, 4); return Buffer.concat([h, data]); };
    const header = Buffer.alloc(12);
    header.writeUInt32LE(0x46546c67, 0);
    header.writeUInt32LE(2, 4);
    header.writeUInt32LE(12 + 8 + text.length + 8 + bin.length, 8);
    return { bytes: Buffer.concat([header, chunk(0x4e4f534a, text), chunk(0x004e4942, bin)]), triangles: indices.length / 3, vertices: positions.length / 3 };
}
