#!/usr/bin/env node
// Opens viewer pages in headless Chromium (Debian's, offline) and checks what they draw
// against the world logs they were built from: the entities of sampled frames, each where
// the log puts it and turned as the log turns it; a hover label; no console error and no
// request beyond the file; a screenshot that is not blank; the import map's viewer/compact
// converting a log line in the page as in node. A log named as drives also has to show a
// helicopter's rotors turning (each about the axis its attachment turns) while it hovers, a
// car's wheels turning with its speed and a tank's turret facing the game camera's heading.
//
//     node tools/viewer/test-viewer.mjs OUTDIR [--drives] WORLD.jsonl [[--drives] WORLD.jsonl ...]
//
// Each WORLD.jsonl becomes OUTDIR/NAME.html and OUTDIR/NAME.png.
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { guardPage, launchChromium } from './browser.mjs';
import { compactFrame, interner } from './compact.mjs';
import { buildPage, compactSession, listedRoles } from './make-viewer.mjs';

const POSITION_TOLERANCE = 0.002;  // the page's frames keep millimetres
const AXIS_TOLERANCE = 0.002;      // and hundredths of a degree

// Every role a log names must be in the one list, whose looks the page draws.
const LISTED = new Set(listedRoles().map((r) => r.role));

let failures = 0;
function fail(page, message) {
    ++failures;
    console.error(`test-viewer: ${page}: ${message}`);
}

// The log's rotation, written out independently of the page: R = Rz·Rx·Ry, degrees.
function axes(rotation) {
    const [x, y, z] = rotation.map((d) => (d * Math.PI) / 180);
    const [cx, sx, cy, sy, cz, sz] = [Math.cos(x), Math.sin(x), Math.cos(y), Math.sin(y), Math.cos(z), Math.sin(z)];
    const Rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]];
    const Rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]];
    const Ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]];
    const mul = (a, b) => a.map((row) => [0, 1, 2].map((j) => row.reduce((s, v, k) => s + v * b[k][j], 0)));
    const R = mul(mul(Rz, Rx), Ry);
    const column = (j) => [R[0][j], R[1][j], R[2][j]];
    return { right: column(0), forward: column(1), up: column(2) };
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const angleBetween = (a, b) => {
    const dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return (Math.acos(Math.max(-1, Math.min(1, dot / (Math.hypot(...a) * Math.hypot(...b))))) * 180) / Math.PI;
};
const speedOf = (e) => Math.hypot(...e.velocity);

function readLog(path) {
    return readFileSync(path, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// The entities of an add-on vehicle in one frame: its base and what rides on it, by role.
function vehicles(frame) {
    const byHandle = new Map(frame.entities.map((e) => [e.handle, e]));
    const rootOf = (e) => {
        for (let depth = 0; e && e.attachedTo && depth < 16; ++depth) e = byHandle.get(e.attachedTo);
        return e;
    };
    const out = new Map();
    for (const e of frame.entities) {
        if (e.role === 'base') out.set(e.handle, { base: e, parts: [] });
    }
    for (const e of frame.entities) {
        const root = rootOf(e);
        if (root && root !== e && out.has(root.handle)) out.get(root.handle).parts.push(e);
    }
    return [...out.values()].map((v) => ({ ...v, has: (role) => v.parts.filter((p) => p.role === role) }));
}

async function checkFrame(page, name, frame) {
    const ok = await page.evaluate((f) => window.viewerProbe.setFrame(f), frame.frame);
    if (!ok) return fail(name, `frame ${frame.frame} is not in the page`);
    const drawn = await page.evaluate(() => window.viewerProbe.entityCount());
    if (drawn !== frame.entities.length) {
        fail(name, `frame ${frame.frame}: ${drawn} entities drawn, the log has ${frame.entities.length}`);
    }
    // A line from each attached entity to its parent; the controls held, by name.
    const handles = new Set(frame.entities.map((e) => e.handle));
    const attached = frame.entities.filter((e) => handles.has(e.attachedTo)).length;
    const [links, held] = await page.evaluate(() => [window.viewerProbe.links(), window.viewerProbe.heldControls()]);
    if (links !== attached) fail(name, `frame ${frame.frame}: ${links} attachment lines, the log has ${attached} attached entities`);
    const wantHeld = (frame.controls || []).length ? frame.controls.join(', ') : '(none)';
    if (held !== wantHeld) fail(name, `frame ${frame.frame}: the controls shown are "${held}", the log has "${wantHeld}"`);
    const shapes = await page.evaluate((handles) => handles.map((h) => window.viewerProbe.entity(h)), frame.entities.map((e) => e.handle));
    frame.entities.forEach((e, i) => {
        const s = shapes[i];
        const what = `frame ${frame.frame}, ${e.role} ${e.handle}`;
        if (!LISTED.has(e.role)) fail(name, `${what}: the role is not in standin/script/roles.json`);
        if (!s) return fail(name, `${what}: not drawn`);
        if (s.role !== e.role) fail(name, `${what}: drawn as ${s.role}`);
        if (distance(s.position, e.position) > POSITION_TOLERANCE) {
            fail(name, `${what}: drawn at ${s.position.map((v) => v.toFixed(3))}, the log has ${e.position}`);
        }
        const want = axes(e.rotation);
        for (const axis of ['right', 'forward', 'up']) {
            if (distance(s[axis], want[axis]) > AXIS_TOLERANCE) {
                fail(name, `${what}: its ${axis} axis is drawn as ${s[axis].map((v) => v.toFixed(3))}, the log's rotation ${e.rotation} gives ${want[axis].map((v) => v.toFixed(3))}`);
            }
        }
        if (s.ghosted !== !e.visible) fail(name, `${what}: ${s.ghosted ? 'ghosted' : 'solid'} while the log has it ${e.visible ? 'visible' : 'hidden'}`);
    });
    return shapes;
}

async function drawn(page, frameNumber, handle) {
    await page.evaluate((f) => window.viewerProbe.setFrame(f), frameNumber);
    return page.evaluate((h) => window.viewerProbe.entity(h), handle);
}
async function drawnAxis(page, frameNumber, handle, axis) {
    const s = await drawn(page, frameNumber, handle);
    return s ? s[axis] : null;
}
// How far an entity's shape turns from one frame to the next, degrees (whatever its axis).
async function drawnTurn(page, frameNumber, handle) {
    const [a, b] = [await drawn(page, frameNumber, handle), await drawn(page, frameNumber + 1, handle)];
    if (!a || !b) return NaN;
    return Math.max(...['right', 'forward', 'up'].map((axis) => angleBetween(a[axis], b[axis])));
}

// What a vehicle author must see in the drives page.
async function checkDrives(page, name, log) {
    const at = (frameNumber) => log.find((f) => f.frame === frameNumber);
    // A helicopter (rotors, no thrusters) hovering: high up and nearly still.
    const hovering = log.filter((f) => vehicles(f).some((v) => v.has('rotor').length && !v.has('thruster').length &&
        v.base.position[2] - (f.ground || 0) > 3 && speedOf(v.base) < 2 && at(f.frame + 1)));
    if (hovering.length === 0) {
        fail(name, 'no frame where a helicopter hovers');
    } else {
        const f = hovering[Math.floor(hovering.length / 2)];
        await checkFrame(page, name, f);
        const heli = vehicles(f).find((v) => v.has('rotor').length && !v.has('thruster').length);
        for (const rotor of heli.has('rotor')) {
            if (!(await drawnTurn(page, f.frame, rotor.handle) > 1)) {
                fail(name, `frame ${f.frame}: the hovering helicopter's rotor ${rotor.handle} does not turn to the next frame`);
            }
            // Its blades lie across the axis its attachment turns about (a tail rotor's is x,
            // not the role's usual z), so the shape turns in its own plane.
            const next = at(f.frame + 1).entities.find((e) => e.handle === rotor.handle);
            const change = rotor.attachRotation.map((v, i) => {
                const d = Math.abs(next.attachRotation[i] - v) % 360;
                return Math.min(d, 360 - d);
            });
            const want = 'xyz'[change.indexOf(Math.max(...change))];
            const shape = await drawn(page, f.frame, rotor.handle);
            if (shape.spin !== want) {
                fail(name, `frame ${f.frame}: rotor ${rotor.handle}'s blades turn about ${shape.spin}, its attachment turns about ${want}`);
            }
        }
    }
    // A car: its wheels turn further each frame the faster it goes, and not at all standing.
    const cars = [];
    for (const f of log) {
        const car = vehicles(f).find((v) => v.has('wheel').length >= 4);
        if (car && at(f.frame + 1)) cars.push({ frame: f.frame, speed: speedOf(car.base), wheel: car.has('wheel')[0].handle });
    }
    const standing = cars.find((c) => c.speed < 0.01);
    const slow = cars.find((c) => c.speed > 2 && c.speed < 8);
    const fast = cars.find((c) => c.speed > 20);
    if (!standing || !slow || !fast) {
        fail(name, 'no car standing, going slowly and going fast');
    } else {
        const turn = (c) => drawnTurn(page, c.frame, c.wheel);
        const [still, slowTurn, fastTurn] = [await turn(standing), await turn(slow), await turn(fast)];
        if (still > 0.1 || !(slowTurn > 0.5) || !(fastTurn > slowTurn * 1.5)) {
            fail(name, `a car's wheel turns ${still.toFixed(2)}° a frame standing, ${slowTurn.toFixed(2)}° at ${slow.speed.toFixed(1)} m/s and ${fastTurn.toFixed(2)}° at ${fast.speed.toFixed(1)} m/s`);
        }
    }
    // A tank after the camera has turned away from it: the turret faces the camera's heading.
    const turned = log.filter((f) => vehicles(f).some((v) => v.has('turret').length) && f.camera &&
        Math.abs(f.camera.rotation[2]) > 45);
    if (turned.length === 0) {
        fail(name, 'no frame where a tank\'s camera has turned');
    } else {
        const f = turned[turned.length - 1];
        const turret = vehicles(f).find((v) => v.has('turret').length).has('turret')[0];
        const forward = await drawnAxis(page, f.frame, turret.handle, 'forward');
        const yaw = (f.camera.rotation[2] * Math.PI) / 180;
        const heading = [-Math.sin(yaw), Math.cos(yaw), 0];
        const flat = [forward[0], forward[1], 0];
        if (angleBetween(flat, heading) > 3) {
            fail(name, `frame ${f.frame}: the turret faces ${flat.map((v) => v.toFixed(2))}, the camera's heading is ${heading.map((v) => v.toFixed(2))}`);
        }
    }
}

// A screenshot with something drawn in the 3D view: many colours, none covering it all.
async function checkScreenshot(page, name, png) {
    const result = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        // The 3D view without the legend over it, whose text has colours of its own.
        const view = document.getElementById('view').getBoundingClientRect();
        const legend = document.getElementById('legend').getBoundingClientRect();
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const counts = new Map();
        let total = 0;
        for (let y = Math.ceil(view.top); y < Math.floor(view.bottom); ++y) {
            for (let x = Math.ceil(view.left); x < Math.floor(view.right); ++x) {
                if (x >= legend.left && x < legend.right && y >= legend.top && y < legend.bottom) continue;
                const i = (y * image.width + x) * 4;
                const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
                counts.set(key, (counts.get(key) || 0) + 1);
                ++total;
            }
        }
        return { colours: counts.size, commonest: Math.max(...counts.values()) / total };
    }, png.toString('base64'));
    if (result.colours < 50 || result.commonest > 0.9) {
        fail(name, `the screenshot looks blank: ${result.colours} colours, the commonest covers ${(result.commonest * 100).toFixed(0)}%`);
    }
}

async function checkPage(browser, outDir, worldPath, drives) {
    const name = basename(worldPath).replace(/(-world)?\.jsonl$/, '');
    const log = readLog(worldPath);
    const htmlPath = resolve(join(outDir, `${name}.html`));
    writeFileSync(htmlPath, buildPage(compactSession(readFileSync(worldPath, 'utf8'), worldPath), name));

    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, offline: true });
    const page = await context.newPage();
    const pageUrl = pathToFileURL(htmlPath).href;
    guardPage(page, pageUrl, (message) => fail(name, message));
    // A page that breaks while it loads never gets ready: say why at once.
    const broken = new Promise((_, reject) => page.once('pageerror', reject));
    await page.goto(pageUrl);
    await Promise.race([broken, page.waitForFunction(() => window.viewerProbe && window.viewerProbe.ready, null, { timeout: 30000 })]);
    const count = await page.evaluate(() => window.viewerProbe.frameCount);
    if (count !== log.length) fail(name, `${count} frames in the page, ${log.length} in the log`);

    // A page drawing a live world converts each line itself, with the module of the import
    // map: in the browser it must give what node gives.
    const line = log[Math.floor(log.length / 2)];
    const inPage = await page.evaluate(async (l) => {
        try {
            const { compactFrame: compact, interner: strings } = await import('viewer/compact');
            const table = strings();
            return { frame: compact(l, table.id), strings: table.strings };
        } catch (e) {
            return { error: e.message.replace(/data:\S+/g, 'its data: URL') };  // not the whole module
        }
    }, line);
    const table = interner();
    const inNode = { frame: compactFrame(line, table.id), strings: table.strings };
    if (inPage.error) {
        fail(name, `viewer/compact does not run in the page: ${inPage.error}`);
    } else if (JSON.stringify(inPage) !== JSON.stringify(inNode)) {
        fail(name, `frame ${line.frame}: viewer/compact gives another compact frame in the page than in node`);
    }

    // Frames spread over the session, the first and the last among them.
    const samples = 12;
    for (let i = 0; i < samples; ++i) {
        await checkFrame(page, name, log[Math.round((i * (log.length - 1)) / (samples - 1))]);
    }
    if (drives) await checkDrives(page, name, log);

    // Each explosion flashes where it happened from its frame on; each free vehicle's path
    // has a point for every frame it was in, up to the one shown.
    const blast = log.find((f) => (f.explosions || []).length);
    if (blast) {
        await page.evaluate((f) => window.viewerProbe.setFrame(f), blast.frame);
        const flashes = await page.evaluate(() => window.viewerProbe.flashes());
        for (const x of blast.explosions) {
            if (!flashes.some((at) => distance(at, x.at) <= POSITION_TOLERANCE)) fail(name, `frame ${blast.frame}: no flash at ${x.at}`);
        }
    }
    const middle = log[Math.floor(log.length / 2)];
    await page.evaluate((f) => window.viewerProbe.setFrame(f), middle.frame);
    for (const e of middle.entities.filter((x) => x.kind === 'vehicle' && !x.attachedTo)) {
        const want = log.filter((f) => f.frame <= middle.frame && f.entities.some((x) => x.handle === e.handle && !x.attachedTo)).length;
        const got = await page.evaluate((h) => window.viewerProbe.trailLength(h), e.handle);
        if (got !== want) fail(name, `frame ${middle.frame}: the path of vehicle ${e.handle} has ${got} points, the log ${want}`);
    }

    // Hovering over the body (or else any solid entity) names its role, model and handle.
    const pickFrame = log.find((f) => f.entities.some((e) => e.role === 'body')) || log[log.length - 1];
    const target = pickFrame.entities.find((e) => e.role === 'body') || pickFrame.entities.find((e) => e.visible);
    if (target) {
        await page.evaluate((f) => { window.viewerProbe.setFrame(f); window.viewerProbe.setCameraMode('orbit'); }, pickFrame.frame);
        const s = await page.evaluate((h) => window.viewerProbe.entity(h), target.handle);
        await page.mouse.move(s.screen[0], s.screen[1]);
        const tip = await page.evaluate(() => window.viewerProbe.tipText());
        for (const word of [target.role, target.model, `handle ${target.handle}`]) {
            if (!tip.includes(word)) fail(name, `hovering over ${target.role} ${target.handle} shows "${tip}", without "${word}"`);
        }
        await page.mouse.move(1, 1);
    }

    // A moment of the session with most on show, for the eye.
    const busiest = log.reduce((a, f) => (f.entities.length > a.entities.length ? f : a), log[0]);
    await page.evaluate((f) => window.viewerProbe.setFrame(f), busiest.frame);
    const png = await page.screenshot({ path: join(outDir, `${name}.png`) });
    await checkScreenshot(page, name, png);
    await context.close();
    console.log(`test-viewer: ${name}: ${log.length} frames, checked ${samples} of them${drives ? ' and the drives' : ''}; ${join(outDir, name + '.png')}`);
}

async function main(argv) {
    if (argv.length < 2) {
        console.error('usage: test-viewer.mjs OUTDIR [--drives] WORLD.jsonl ...');
        return 2;
    }
    const outDir = argv[0];
    const browser = await launchChromium().catch((e) => {
        console.error(`test-viewer: ${e.message}`);
        process.exit(1);
    });
    try {
        let drives = false;
        for (const arg of argv.slice(1)) {
            if (arg === '--drives') {
                drives = true;
                continue;
            }
            await checkPage(browser, outDir, arg, drives).catch((e) => fail(basename(arg), e.message));
            drives = false;
        }
    } finally {
        await browser.close();
    }
    console.log(`test-viewer: ${failures === 0 ? 'passed' : `${failures} failure(s)`}`);
    return failures === 0 ? 0 : 1;
}

process.exit(await main(process.argv.slice(2)));
