#!/usr/bin/env node
// Opens playground.html from disk in headless Chromium (Debian's, offline) and plays it as an
// author would: the example file through the file input, F7 for the menu, the first car
// spawned and driven with W for two seconds; a broken file and its lines; a trap; Reload with
// an edited file; the workshop (the author's meshes, a part clicked and placed by number and by
// handle, undo, Save); the key table's lift on a helicopter and its words per kind; a pad; a
// new vehicle from nothing in the author's own layout, numbers as typed, missing sounds named. Then
// the port itself: the routines' C stacks aligned as WebAssembly's C code takes them, and a
// session script played in the page's module gives the world addon-sim gave for it, frame by
// frame. Then nothing lost (the session back after the browser's reload, work not replaced
// unasked) and nothing in the way (the menu after an edit as it was, the orbit camera on the
// vehicle, the arrows to the menu after the camera's list). Last, on their own for the page's
// mutation run, the Save, Undo and Redo buttons through an edit and a download, and a tilted
// part turned with the handle. Throughout: no console error and no request beyond the page.
//
//     node tools/playground/test-playground.mjs PAGE.html --session SCRIPT --world WORLD.jsonl
//          [--picture MENU.svg]... [--screenshots DIR]
//
// WORLD.jsonl is addon-sim's world log for SCRIPT on the example configuration. Each MENU.svg is
// a menu picture of addon-sim's, read by its pixels as a player reads the menu: the title
// stands out from the header behind it, and each row's text lies inside its row's box.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { guardPage, launchChromium, requireViewer } from '../viewer/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The same editor the page writes numbers with, to say where in the file a change stands.
const jsonc = requireViewer('jsonc-parser');
const root = join(here, '..', '..');
// Float operations are the same IEEE ones in both builds, but the compilers may order and
// fuse them differently: a session's positions may part by rounding, never by behaviour.
const POSITION_TOLERANCE = 0.01;  // metres, and metres a second
const ANGLE_TOLERANCE = 0.1;      // degrees

let failures = 0;
function check(ok, message) {
    if (!ok) {
        ++failures;
        console.error(`test-playground: FAILED: ${message}`);
    } else {
        console.log(`test-playground: ok: ${message}`);
    }
    return ok;
}

// The parts of the play, in order; --only plays some of them (the page's mutation run plays
// those that read the code it mutates).
const PARTS = ['drive', 'broken', 'reload', 'sound', 'workshop', 'own', 'lift', 'boat', 'keys', 'pad', 'enter', 'fibers', 'parity', 'session', 'unhindered', 'newvehicle', 'meshes', 'save', 'turn'];

function parseArgs(argv) {
    const options = { screenshots: null, pictures: [], only: PARTS };
    const rest = [];
    for (let i = 0; i < argv.length; ++i) {
        if (['--session', '--world', '--screenshots'].includes(argv[i])) options[argv[i].slice(2)] = argv[++i];
        else if (argv[i] === '--picture') options.pictures.push(argv[++i]);
        else if (argv[i] === '--only') options.only = argv[++i].split(',');
        else rest.push(argv[i]);
    }
    const unknown = options.only.filter((part) => !PARTS.includes(part));
    if (rest.length !== 1 || !options.session || !options.world || unknown.length) {
        console.error(`usage: test-playground.mjs PAGE.html --session SCRIPT --world WORLD.jsonl [--picture MENU.svg]... [--screenshots DIR] [--only ${PARTS.join(',')}]`);
        process.exit(2);
    }
    options.page = resolve(rest[0]);
    return options;
}

// ---- the page as a player sees it ---------------------------------------------------------
const text = (page, id) => page.locator(`#${id}`).innerText();
const answer = (page) => page.evaluate(() => window.playground.answer);
const hudTexts = async (page) => ((await answer(page))?.hud?.items || []).filter((h) => h.text !== undefined).map((h) => h.text);
const frameOf = async (page) => (await answer(page))?.world.frame ?? 0;
async function waitFrames(page, count) {
    const from = await frameOf(page);
    await page.waitForFunction((until) => (window.playground.answer?.world.frame ?? 0) >= until, from + count, { timeout: 20000 });
}
async function press(page, key, frames = 3) {
    await page.keyboard.press(key);
    await waitFrames(page, frames);
}
// The add-on vehicle the page follows: its base vehicle's line in the last frame.
async function followed(page) {
    return page.evaluate(() => {
        const a = window.playground.answer;
        const base = a ? a.world.entities.find((e) => e.role === 'base') : null;
        return base ? { ...base, tick: a.world.tick } : null;
    });
}
// How much of the HUD canvas is painted: the menu must be seen, not only recorded.
async function paintedHudPixels(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('hud');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let painted = 0;
        for (let i = 3; i < data.length; i += 4) if (data[i] > 0) ++painted;
        return painted;
    });
}

// ---- the HUD's pixels -----------------------------------------------------------------------
// In the page: an SVG text made into pixels by the browser, as an image (a data: URL, so no
// request leaves the page). Defined once in the page by installPixelHelpers.
async function installPixelHelpers(page) {
    await page.evaluate(() => {
        window.svgPixels = async (svg, width, height) => {
            const image = new Image();
            image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = width ?? image.naturalWidth;
            canvas.height = height ?? image.naturalHeight;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0, canvas.width, canvas.height);
            return context.getImageData(0, 0, canvas.width, canvas.height);
        };
        // WCAG's relative luminance of an sRGB pixel.
        window.luminance = (d, i) => {
            const lin = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
            return 0.2126 * lin(d[i]) + 0.7152 * lin(d[i + 1]) + 0.0722 * lin(d[i + 2]);
        };
    });
}

// A menu picture read as a player reads it. The picture is drawn twice, with and without its
// texts: where the two differ is a text's ink. The title's ink must contrast with the header
// behind it (WCAG's 4.5:1 for text), and each row's ink must lie inside its row's box.
async function menuPicture(page, path) {
    const svg = readFileSync(path, 'utf8');
    const name = path.split('/').slice(-2).join('/');
    const found = await page.evaluate(async (svgText) => {
        const holder = document.createElement('div');
        holder.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden';
        holder.innerHTML = svgText;
        document.body.append(holder);
        const root = holder.querySelector('svg');
        const rects = (texture) => [...root.querySelectorAll('g.sprite')]
            .filter((g) => g.dataset.texture === texture).map((g) => g.dataset.rect.split(' ').map(Number));
        const texts = [...root.querySelectorAll('text.hud-text')].map((t) => {
            const b = t.getBBox();
            return { text: t.textContent, box: [b.x, b.y, b.width, b.height] };
        });
        const width = Number(root.getAttribute('width')), height = Number(root.getAttribute('height'));
        const full = (await window.svgPixels(svgText, width, height)).data;
        for (const t of root.querySelectorAll('text')) t.remove();
        const bare = (await window.svgPixels(new XMLSerializer().serializeToString(root), width, height)).data;
        holder.remove();
        // A text's ink: the pixels near its box that the text changed.
        const ink = ([x, y, w, h]) => {
            const out = [];
            for (let py = Math.max(0, Math.floor(y - 4)); py < Math.min(height, Math.ceil(y + h + 4)); ++py) {
                for (let px = Math.max(0, Math.floor(x - 4)); px < Math.min(width, Math.ceil(x + w + 4)); ++px) {
                    const i = (py * width + px) * 4;
                    if (Math.abs(full[i] - bare[i]) + Math.abs(full[i + 1] - bare[i + 1]) + Math.abs(full[i + 2] - bare[i + 2]) > 60) out.push([px, py, i]);
                }
            }
            return out;
        };
        // The title: the text written over the header.
        const header = rects('generic_textures/menu_header_1a')[0];
        const title = header && texts.find((t) => {
            const [x, y, w, h] = t.box;
            return x + w / 2 > header[0] && x + w / 2 < header[0] + header[2] && y + h / 2 > header[1] && y + h / 2 < header[1] + header[3];
        });
        let contrast = 0, titleInk = 0;
        if (title && header) {
            const [hx, hy, hw, hh] = header;
            const on = ink(title.box).filter(([px, py]) => px >= hx && px < hx + hw && py >= hy && py < hy + hh);
            titleInk = on.length;
            // The median pixel's contrast of the text's colour with the header's behind it.
            const ratios = on.map(([, , i]) => {
                const a = window.luminance(full, i), b = window.luminance(bare, i);
                return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            }).sort((p, q) => p - q);
            contrast = ratios.length ? ratios[Math.floor(ratios.length / 2)] : 0;
        }
        const rows = rects('generic_textures/selection_box_bg_1c').map((box) => {
            const [bx, by, bw, bh] = box;
            const label = texts.find((t) => t.box[0] >= bx - 1 && t.box[0] < bx + bw / 2 &&
                Math.abs(t.box[1] + t.box[3] / 2 - (by + bh / 2)) < bh / 2);
            if (!label) return { box, label: null };
            const pixels = ink(label.box);
            const xs = pixels.map(([px]) => px), ys = pixels.map(([, py]) => py);
            const bounds = pixels.length ? [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)] : null;
            return { box, label: label.text, ink: pixels.length, bounds };
        });
        return { width, height, contrast, titleInk, title: title?.text, hasHeader: Boolean(header), rows };
    }, svg);
    check(found.title && found.hasHeader && found.titleInk > 200 && found.contrast >= 4.5,
        `${name}: the title ${found.title} reads on the header (${found.titleInk} pixels of ink, contrast ${found.contrast.toFixed(1)}:1)`);
    const outside = found.rows.filter((r) => !r.label || !r.bounds || r.ink < 50 ||
        r.bounds[0] < r.box[0] || r.bounds[1] < r.box[1] || r.bounds[2] > r.box[0] + r.box[2] || r.bounds[3] > r.box[1] + r.box[3]);
    check(found.rows.length >= 2 && outside.length === 0,
        `${name}: every row's text lies inside its box (${found.rows.length} rows${outside.length ? `; outside: ${outside.map((r) => `${r.label} ${JSON.stringify(r.bounds)} in ${JSON.stringify(r.box)}`).join(', ')}` : ''})`);
}

// The page paints the HUD the picture shows for the same frame: the canvas against the
// module's own SVG of it, drawn by the browser, pixel by pixel. Texts may be smoothed a little
// differently by the two; a shape or a line out of place is not.
const PAINT_TOLERANCE = 0.01;  // of the painted pixels, that differ by more than 64 of 255
async function hudMatchesPicture(page, what) {
    const result = await page.evaluate(async () => {
        const canvas = document.getElementById('hud');
        const width = canvas.width, height = canvas.height;
        const painted = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        const pictured = (await window.svgPixels(window.playground.hudPicture(), width, height)).data;
        let differ = 0, covered = 0;
        for (let i = 0; i < painted.length; i += 4) {
            if (painted[i + 3] === 0 && pictured[i + 3] === 0) continue;
            ++covered;
            let most = 0;
            for (let c = 0; c < 3; ++c) {
                most = Math.max(most, Math.abs(painted[i + c] * painted[i + 3] - pictured[i + c] * pictured[i + 3]) / 255);
            }
            most = Math.max(most, Math.abs(painted[i + 3] - pictured[i + 3]));
            if (most > 64) ++differ;
        }
        return { differ, covered };
    });
    const share = result.covered ? result.differ / result.covered : 1;
    check(result.covered > 300 && share <= PAINT_TOLERANCE,
        `the page paints the HUD the picture shows for the same frame (${what}: ${result.differ} of ${result.covered} pixels differ, ${(share * 100).toFixed(2)}%)`);
}

// Does what makes the page load the plug-in afresh (a file picked, Reload, the example), and
// waits for the fresh module's first frames.
async function freshLoad(page, action) {
    const before = await page.evaluate(() => window.playground.loads);
    await action();
    await page.waitForFunction((n) => window.playground.loads > n && window.playground.running &&
        (window.playground.answer?.world.frame ?? 0) > 2, before, { timeout: 30000 });
}
// Picks a file as the author does; what a part before left not saved is let go (the page asks).
async function replacingWork(page, action) {
    const accept = (dialog) => dialog.accept();
    page.on('dialog', accept);
    try {
        await freshLoad(page, action);
    } finally {
        page.off('dialog', accept);
    }
}
const loadConfig = (page, path) => replacingWork(page, () => page.setInputFiles('#configFile', path));
const loadExample = (page) => replacingWork(page, () => page.click('#example'));

async function spawnFirstCar(page) {
    await press(page, 'F7');
    check((await hudTexts(page)).includes('ADDON VEHICLES'), 'F7 opens the plug-in\'s menu (its title in the HUD record)');
    check(await paintedHudPixels(page) > 5000, 'the menu is drawn on the page');
    // The plug-in lays its menu out in pixels of the screen it measured as it loaded: the
    // page's, not the default one a module has before any session.
    const a = await answer(page);
    const panel = a.hud.items.find((h) => h.sprite !== undefined);
    const left = panel.rect[0];
    const hudSize = await page.evaluate(() => [document.getElementById('hud').clientWidth, document.getElementById('hud').clientHeight]);
    check(a.screen[0] === hudSize[0] && a.screen[1] === hudSize[1] && Math.abs(left - 25) < 0.5,
        `the menu is laid out for the page's size (screen ${a.screen.join('x')}, the view ${hudSize.join('x')}, its panel ${left.toFixed(1)} px from the left)`);
    if (!spawnFirstCar.compared) {
        spawnFirstCar.compared = true;
        await hudMatchesPicture(page, 'the menu\'s root page');
    }
    await press(page, 'Enter');
    await press(page, 'Enter');
    await press(page, 'Enter');
    await page.waitForFunction(() => window.playground.answer?.world.entities.some((e) => e.role === 'base'), null, { timeout: 20000 });
    await waitFrames(page, 60);
    await press(page, 'F7');
    check(!(await hudTexts(page)).includes('ADDON VEHICLES'), 'F7 closes the menu');
    if (!spawnFirstCar.drove) {
        spawnFirstCar.drove = true;
        await hudMatchesPicture(page, 'the speedometer');
    }
}

async function drive(page, screenshots) {
    const start = await followed(page);
    check(start !== null, 'the first car stands in the world');
    if (!start) return;
    await page.keyboard.down('KeyW');
    await waitFrames(page, 5);
    check((await text(page, 'held')).includes('INPUT_MOVE_UP_ONLY'), 'W holds the throttle (INPUT_MOVE_UP_ONLY shown as held)');
    // Two seconds of the game's time: a page slowed by a loaded machine runs fewer frames a
    // second, never longer ones.
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 2000, { timeout: 30000 });
    const speedShown = await text(page, 'speed');
    const moving = await followed(page);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'playground-drive.png') });
    await page.keyboard.up('KeyW');
    const yaw = (start.rotation[2] * Math.PI) / 180;
    const forward = [-Math.sin(yaw), Math.cos(yaw)];
    const travelled = (moving.position[0] - start.position[0]) * forward[0] + (moving.position[1] - start.position[1]) * forward[1];
    check(travelled > 3, `two seconds of throttle drive the car forward (${travelled.toFixed(1)} m)`);
    const shown = Number.parseFloat(speedShown);
    const actual = Math.hypot(...moving.velocity);
    check(shown > 2 && Math.abs(shown - actual) < 1.5, `its speed is shown (${speedShown}; the world says ${actual.toFixed(1)} m/s)`);
}

async function brokenFiles(page, work) {
    // A key of the wrong kind, on a line the checker must name.
    const lines = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8').split('\n');
    const at = lines.findIndex((l) => l.includes('"soundType": "vintage"'));
    lines[at] = lines[at].replace('"vintage"', '42');
    const wrongType = join(work, 'vehicleconfig.json');
    writeFileSync(wrongType, lines.join('\n'));
    await loadConfig(page, wrongType);
    const problems = await text(page, 'problems');
    check(problems.includes(`vehicleconfig.json:${at + 1}:`) && problems.includes('soundType'),
        `a key of the wrong kind is shown with its line (${at + 1}): ${problems.split('\n')[1] || problems}`);
    await press(page, 'F7');
    check((await hudTexts(page)).includes('ADDON VEHICLES'), 'with a broken file the page goes on: the menu still opens');
    await press(page, 'F7');

    const cut = join(work, 'cut', 'vehicleconfig.json');
    mkdirSync(dirname(cut), { recursive: true });
    writeFileSync(cut, '{\n  "Config": {\n    "Vehicles": {\n      "Half": {\n        "type": "car",\n');
    await loadConfig(page, cut);
    const unreadable = await text(page, 'problems');
    check(/line 6/.test(unreadable) && unreadable.includes('vehicleconfig.json') && !unreadable.includes('/input/'),
        `a file cut short is shown with the line where it ends, by its name: ${unreadable.split('\n')[1] || unreadable}`);
    check(await page.evaluate(() => window.playground.running), 'the plug-in still runs on a file it cannot read');
}

async function trapAndReload(page, work) {
    await page.evaluate(() => {
        window.playground.module._playground_frame = () => { throw new WebAssembly.RuntimeError('unreachable'); };
    });
    await page.waitForSelector('#trap.shown', { timeout: 5000 });
    check((await text(page, 'trapText')).includes('unreachable'), 'a trap in the module shows its message');
    const ticking = await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));
    check(ticking, 'the page is not frozen after a trap');

    // The author edits the file and reloads: the plug-in starts afresh with the new text.
    const edited = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8').replace('"Steam Roadster"', '"Edited Roadster"');
    const path = join(work, 'edited', 'vehicleconfig.json');
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, edited);
    await loadConfig(page, path);
    check(!(await page.locator('#trap').isVisible()), 'loading a file clears the trap');
    await press(page, 'F7');
    // The arrow keys, Enter and Backspace work the menu as the game's menu controls.
    const rows = [];
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp']) {
        await press(page, key);
        rows.push((await hudTexts(page)).find((t) => / of \d+$/.test(t)));
    }
    check(rows.join(',') === '2 of 3,3 of 3,2 of 3,1 of 3', `the arrow keys move through the menu's rows (${rows.join(', ')})`);
    await press(page, 'Enter');
    await press(page, 'Enter');
    const texts = await hudTexts(page);
    check(texts.some((t) => t.includes('Edited Roadster')), `the menu lists the edited vehicle (${texts.join(', ')})`);
    await press(page, 'Backspace');
    const back = await hudTexts(page);
    check(!back.some((t) => t.includes('Edited Roadster')) && back.includes('Choose a vehicle type'), `Backspace goes back a page, to the vehicle types (${back.join(', ')})`);
    await freshLoad(page, () => page.click('#reload'));
    check(!(await hudTexts(page)).includes('ADDON VEHICLES'), 'Reload starts the plug-in afresh (its menu closed again)');

    // A file opened through the browser's file handle (the picker itself cannot be driven
    // headless, so it answers a handle onto the test's text): edited, then Reload reads it as
    // it is now.
    await page.evaluate((text) => {
        window.testConfigText = text;
        window.showOpenFilePicker = async () => [{ getFile: async () => new File([window.testConfigText], 'vehicleconfig.json') }];
    }, edited);
    await freshLoad(page, () => page.click('#configLabel'));
    await page.evaluate((text) => { window.testConfigText = text; }, edited.replace('"Edited Roadster"', '"Edited Twice"'));
    await freshLoad(page, () => page.click('#reload'));
    await press(page, 'F7');
    await press(page, 'Enter');
    await press(page, 'Enter');
    const again = await hudTexts(page);
    check(again.some((t) => t.includes('Edited Twice')), `Reload reads the file as it is now (${again.join(', ')})`);
    await press(page, 'F7');
}

async function engineSound(page, work) {
    const heardBefore = await page.evaluate(() => ({ ...window.playground.heard }));
    check(heardBefore.samples === 0, 'without sound files the page plays nothing');
    const folder = join(work, 'Kettlecoach');
    execFileSync('python3', [join(root, 'scripts', 'make-sounds.py'), folder]);
    await freshLoad(page, () => page.setInputFiles('#soundFiles', ['idle', 'start', 'stop'].map((clip) => join(folder, `vintage${clip}.wav`))));
    await spawnFirstCar(page);
    await page.keyboard.down('KeyW');
    await waitFrames(page, 60);
    await page.keyboard.up('KeyW');
    const heard = await page.evaluate(() => ({ ...window.playground.heard }));
    check(heard.samples > 44100 && heard.peak > 0.05,
        `the car's engine is heard through Web Audio from the stand-in's mixer (${(heard.samples / 44100).toFixed(1)} s, peak ${heard.peak.toFixed(2)})`);
}

// ---- the author's workshop: meshes, parts placed by hand, saved back -----------------------
// Boxes as a mesh file would hold them, in the entity's axes (x right, y forward, z up).
function boxVertices([cx, cy, cz], [sx, sy, sz]) {
    const out = [];
    for (const dz of [-1, 1]) for (const dy of [-1, 1]) for (const dx of [-1, 1]) out.push([cx + dx * sx / 2, cy + dy * sy / 2, cz + dz * sz / 2]);
    return out;
}
const BOX_FACES = [[0, 2, 3, 1], [4, 5, 7, 6], [0, 1, 5, 4], [2, 6, 7, 3], [0, 4, 6, 2], [1, 3, 7, 5]];
// As the editors export them: y up, forward along -z.
const toYUp = ([x, y, z]) => [x, z, -y];

// A binary glTF of the boxes (one mesh, one primitive).
function glbOf(boxes) {
    const vertices = boxes.flatMap((b) => boxVertices(...b));
    const indices = boxes.flatMap((_, k) => BOX_FACES.flatMap(([a, b, c, d]) => [a, b, c, a, c, d].map((i) => i + 8 * k)));
    const positions = new Float32Array(vertices.flatMap(toYUp));
    const index = new Uint16Array(indices);
    const bin = Buffer.alloc(Math.ceil((positions.byteLength + index.byteLength) / 4) * 4);
    Buffer.from(positions.buffer).copy(bin, 0);
    Buffer.from(index.buffer).copy(bin, positions.byteLength);
    const yUp = vertices.map(toYUp);
    const min = [0, 1, 2].map((i) => Math.min(...yUp.map((v) => v[i])));
    const max = [0, 1, 2].map((i) => Math.max(...yUp.map((v) => v[i])));
    const json = {
        asset: { version: '2.0' }, scene: 0, scenes: [{ nodes: [0] }], nodes: [{ mesh: 0 }],
        meshes: [{ primitives: [{ attributes: { POSITION: 0 }, indices: 1 }] }],
        accessors: [
            { bufferView: 0, componentType: 5126, count: vertices.length, type: 'VEC3', min, max },
            { bufferView: 1, componentType: 5123, count: index.length, type: 'SCALAR' },
        ],
        bufferViews: [{ buffer: 0, byteOffset: 0, byteLength: positions.byteLength }, { buffer: 0, byteOffset: positions.byteLength, byteLength: index.byteLength }],
        buffers: [{ byteLength: bin.length }],
    };
    let text = Buffer.from(JSON.stringify(json));
    text = Buffer.concat([text, Buffer.alloc((4 - (text.length % 4)) % 4, 0x20)]);
    const header = Buffer.alloc(12);
    header.writeUInt32LE(0x46546c67, 0);
    header.writeUInt32LE(2, 4);
    header.writeUInt32LE(12 + 8 + text.length + 8 + bin.length, 8);
    const chunk = (type, data) => { const h = Buffer.alloc(8); h.writeUInt32LE(data.length, 0); h.writeUInt32LE(type, 4); return Buffer.concat([h, data]); };
    return { bytes: Buffer.concat([header, chunk(0x4e4f534a, text), chunk(0x004e4942, bin)]), vertices };
}
function objOf(boxes) {
    const vertices = boxes.flatMap((b) => boxVertices(...b));
    const lines = ['# a wheel', ...vertices.map((v) => `v ${toYUp(v).join(' ')}`)];
    boxes.forEach((_, k) => BOX_FACES.forEach((f) => lines.push(`f ${f.map((i) => i + 1 + 8 * k).join(' ')}`)));
    return lines.join('\n') + '\n';
}

// The entity's pose (the world log's: degrees, R = Rz·Rx·Ry) applied to a point of its axes.
function placed(entity, [x, y, z]) {
    const [p, r, w] = entity.rotation.map((d) => (d * Math.PI) / 180);
    // Ry, then Rx, then Rz.
    let v = [x * Math.cos(r) + z * Math.sin(r), y, -x * Math.sin(r) + z * Math.cos(r)];
    v = [v[0], v[1] * Math.cos(p) - v[2] * Math.sin(p), v[1] * Math.sin(p) + v[2] * Math.cos(p)];
    v = [v[0] * Math.cos(w) - v[1] * Math.sin(w), v[0] * Math.sin(w) + v[1] * Math.cos(w), v[2]];
    return v.map((c, i) => c + entity.position[i]);
}

const worldEntity = (page, handle) => page.evaluate((h) => window.playground.answer.world.entities.find((e) => e.handle === h), handle);
const entityByRole = (page, role, x) => page.evaluate(([r, px]) => window.playground.answer.world.entities
    .filter((e) => e.role === r).sort((a, b) => Math.abs((a.offset?.[0] ?? 0) - px) - Math.abs((b.offset?.[0] ?? 0) - px))[0], [role, x]);
const selectedEntity = async (page) => worldEntity(page, await page.evaluate(() => window.playground.selection.handle));
// Does what makes an edit (a number typed, a handle dragged, Undo), and waits for the vehicle
// to stand again in the fresh load it makes.
async function edit(page, action) {
    const before = await page.evaluate(() => window.playground.edits.count);
    await action();
    await page.waitForFunction((n) => window.playground.edits.count > n && !window.playground.edits.busy && window.playground.running, before, { timeout: 30000 });
    await waitFrames(page, 2);
}
const typeNumber = (page, field, value) => edit(page, async () => {
    await page.fill(`#part-${field}`, value);
    await page.press(`#part-${field}`, 'Enter');
});
// Clicks a part where the view draws it, as the author does; answers the key the page names.
async function clickPart(page, handle) {
    const at = await page.evaluate((h) => window.playground.view.entity(h).screen, handle);
    await page.mouse.click(at[0], at[1]);
    await waitFrames(page, 2);
    return page.locator('#partKey').innerText().catch(() => '');
}
// Where the selected part's handle stands on the page, and where its x axis's first metre ends.
const handleOnScreen = (page) => page.evaluate(() => {
    const p = window.playground;
    const object = p.transform.object;
    const rect = p.view.renderer.domElement.getBoundingClientRect();
    const toScreen = (v) => { const s = v.clone().project(p.view.camera); return [rect.left + (s.x + 1) / 2 * rect.width, rect.top + (1 - s.y) / 2 * rect.height]; };
    const axis = new object.position.constructor(1, 0, 0).applyQuaternion(object.quaternion);
    return { centre: toScreen(object.position), x: toScreen(object.position.clone().add(axis)) };
});
// Where the two texts part: the bytes between the same start and the same end.
function difference(a, b) {
    let start = 0;
    while (start < a.length && a[start] === b[start]) ++start;
    let end = 0;
    while (end < a.length - start && end < b.length - start && a[a.length - 1 - end] === b[b.length - 1 - end]) ++end;
    return { start, was: a.slice(start, a.length - end), now: b.slice(start, b.length - end) };
}

// A vector turned by a quaternion [x, y, z, w].
function rotated([x, y, z, w], v) {
    const t = [2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])];
    return [v[0] + w * t[0] + (y * t[2] - z * t[1]), v[1] + w * t[1] + (z * t[0] - x * t[2]), v[2] + w * t[2] + (x * t[1] - y * t[0])];
}

// The text with the number at a path written as given, every other byte as it was.
function withNumber(text, path, number) {
    const node = jsonc.findNodeAtLocation(jsonc.parseTree(text), path);
    return node && node.type === 'number' ? text.slice(0, node.offset) + number + text.slice(node.offset + node.length) : null;
}

async function spawnFromMenu(page, typeRow, row = 0) {
    await press(page, 'F7');
    await press(page, 'Enter');
    for (let i = 0; i < typeRow; ++i) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    for (let i = 0; i < row; ++i) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await page.waitForFunction(() => window.playground.answer?.world.entities.some((e) => e.role === 'driver'), null, { timeout: 20000 });
    await press(page, 'F7');
}

async function workshop(page, work, screenshots) {
    const original = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8');
    // The file opened through a handle the page may write through (the picker cannot be driven
    // headless): what Save writes is kept for the test.
    await page.evaluate((text) => {
        window.savedThroughHandle = [];
        window.showOpenFilePicker = async () => [{
            getFile: async () => new File([text], 'vehicleconfig.json'),
            createWritable: async () => {
                const parts = [];
                return { write: async (t) => { parts.push(t); }, close: async () => { window.savedThroughHandle.push(parts.join('')); } };
            },
        }];
    }, original);
    await freshLoad(page, () => page.click('#configLabel'));
    await page.selectOption('#cameraMode', 'orbit');
    await spawnFromMenu(page, 0);

    // The author's meshes: the body as glTF, the wheels as OBJ, a light that cannot be read.
    const body = glbOf([[[0, 0, -0.1], [1.2, 3.6, 0.5]], [[0, -0.4, 0.35], [1.0, 1.4, 0.4]]]);
    const folder = join(work, 'meshes');
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'p_cart01x.glb'), body.bytes);
    writeFileSync(join(folder, 'buggy02_wheel_lf.obj'), objOf([[[0, 0, 0], [0.22, 0.7, 0.7]]]));
    writeFileSync(join(folder, 'p_steamerlight01x.glb'), 'not a mesh at all');
    await page.setInputFiles('#meshFiles', ['p_cart01x.glb', 'buggy02_wheel_lf.obj', 'p_steamerlight01x.glb'].map((f) => join(folder, f)));
    await meshLines(page, ['p_cart01x.glb', 'buggy02_wheel_lf.obj', 'p_steamerlight01x.glb']);
    await waitFrames(page, 3);
    const models = await text(page, 'models');
    check(/p_steamerlight01x\.glb: cannot be read as glTF: \S/.test(models) && await page.evaluate(() => window.playground.running),
        `a mesh that cannot be read is named with its reason, and the page goes on (${models.split('\n').find((l) => l.includes('steamer'))})`);
    const bodyEntity = await entityByRole(page, 'body', 0);
    const drawn = await page.evaluate((h) => ({ entity: window.playground.view.entity(h), vertices: window.playground.drawnVertices(h) }), bodyEntity.handle);
    const expected = body.vertices.map((v) => placed(bodyEntity, v));
    const worst = drawn.vertices.length === expected.length
        ? Math.max(...expected.map((v, i) => Math.hypot(...v.map((c, k) => c - drawn.vertices[i][k])))) : Infinity;
    check(drawn.entity.mesh && worst < 1e-3,
        `the body is drawn with the author's glTF, each of its ${expected.length} vertices where the body stands (${drawn.vertices.length} drawn, largest difference ${worst.toExponential(1)} m)`);
    const shapes = await page.evaluate(() => {
        const a = window.playground.answer.world.entities;
        const of = (role) => a.filter((e) => e.role === role).map((e) => window.playground.view.entity(e.handle).mesh);
        return { wheels: of('wheel'), lights: of('light') };
    });
    check(shapes.wheels.length === 4 && shapes.wheels.every(Boolean) && shapes.lights.every((m) => !m),
        `the wheels are drawn with the OBJ, the lights (whose file was unreadable) keep their boxes (${JSON.stringify(shapes)})`);

    // The author puts the checker's lines away and comes closer (the orbit's wheel).
    if (await page.locator('#problemsClose').isVisible()) await page.click('#problemsClose');
    // And folds the view's legend away: it stands over the car's front at the test's size.
    if (await page.locator('#legend').evaluate((d) => d.open)) await page.click('#legend summary');
    const view = await page.locator('#view canvas').boundingBox();
    await page.mouse.move(view.x + view.width / 2, view.y + view.height / 2);
    for (let i = 0; i < 5; ++i) await page.mouse.wheel(0, -200);
    // Round to the vehicle's right side, to see the wheels.
    await page.mouse.down();
    for (let k = 1; k <= 10; ++k) await page.mouse.move(view.x + view.width / 2 - 20 * k, view.y + view.height / 2 + 6 * k);
    await page.mouse.up();
    await waitFrames(page, 3);

    // A part clicked: the front right wheel, frontWheelOffsets[1] of the file.
    const partKey = await clickPart(page, (await entityByRole(page, 'wheel', 0.82)).handle);
    check(partKey.includes('frontWheelOffsets[1]') && await page.inputValue('#part-x') === '0.82',
        `clicking a wheel names the key and element that place it, with its numbers (${partKey}, x ${await page.inputValue('#part-x').catch(() => '?')})`);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'playground-workshop.png') });

    // A number typed: the part then stands at the new offset, the camera where it was.
    const cameraBefore = await page.evaluate(() => {
        const v = window.playground.view;
        return v.camera.position.clone().sub(v.focus.position).toArray();
    });
    await typeNumber(page, 'x', '1.05');
    const moved = await selectedEntity(page);
    const cameraAfter = await page.evaluate(() => {
        const v = window.playground.view;
        return v.camera.position.clone().sub(v.focus.position).toArray();
    });
    check(moved && moved.role === 'wheel' && Math.abs(moved.offset[0] - 1.05) < 1e-4 && Math.abs(moved.offset[1] - 1.35) < 1e-4,
        `a typed x puts the wheel at the new offset in the module's world (${moved && moved.offset.map((v) => v.toFixed(3)).join(', ')})`);
    check(await page.locator('#partKey').innerText().then((t) => t.includes('frontWheelOffsets[1]')) && await page.inputValue('#part-x') === '1.05',
        'after the edit the same part is still selected, its new number shown');
    check(Math.hypot(...cameraAfter.map((c, i) => c - cameraBefore[i])) < 0.01, `the camera stays where it was around the vehicle (${cameraBefore.map((c) => c.toFixed(2))} and ${cameraAfter.map((c) => c.toFixed(2))})`);
    const typedMs = await page.evaluate(() => window.playground.edits.lastMs);
    console.log(`test-playground: a typed number to the vehicle standing again took ${typedMs.toFixed(0)} ms`);
    const afterTyping = await page.evaluate(() => window.playground.configText);

    // The change is not saved yet: Save says so, and Reload asks before it throws the change
    // away; declined, the page keeps the text and its load.
    const loadsBeforeReload = await page.evaluate(() => window.playground.loads);
    let asked = null;
    page.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
    await page.click('#reload');
    await waitFrames(page, 3);
    check((await page.innerText('#save')) === 'Save*' && asked !== null && asked.includes('not saved') &&
        await page.evaluate(() => window.playground.configText) === afterTyping && await page.evaluate(() => window.playground.loads) === loadsBeforeReload,
        `with a change not saved, Save is marked and Reload asks first, keeping the change when declined (asked: ${asked})`);

    // A drag of the move handle's x arrow moves the number.
    const handleAxis = await handleOnScreen(page);
    const dir = [handleAxis.x[0] - handleAxis.centre[0], handleAxis.x[1] - handleAxis.centre[1]];
    const len = Math.hypot(...dir);
    const unit = dir.map((d) => d / len);
    let grip = null;
    for (let s = 6; s < 200 && !grip; s += 3) {
        const p = [handleAxis.centre[0] + unit[0] * s, handleAxis.centre[1] + unit[1] * s];
        await page.mouse.move(p[0], p[1]);
        if (await page.evaluate(() => window.playground.transform.axis) === 'X') grip = p;
    }
    check(grip !== null, 'the move handle\'s x arrow is found on the selected part');
    if (grip) {
        await edit(page, async () => {
            await page.mouse.down();
            for (let k = 1; k <= 6; ++k) await page.mouse.move(grip[0] + unit[0] * 10 * k, grip[1] + unit[1] * 10 * k);
            await page.mouse.up();
        });
        const dragged = Number(await page.inputValue('#part-x'));
        const world = await selectedEntity(page);
        check(dragged > 1.1 && Math.abs(world.offset[0] - dragged) < 1e-3 && Math.abs(world.offset[1] - 1.35) < 1e-3,
            `dragging the x arrow outwards moves the number (${dragged}) and the wheel with it (${world.offset.map((v) => v.toFixed(3)).join(', ')})`);
        // Undo takes the drag back; Redo would give it again.
        await edit(page, () => page.click('#undo'));
        const undone = await selectedEntity(page);
        check(await page.evaluate(() => window.playground.configText) === afterTyping && Math.abs(undone.offset[0] - 1.05) < 1e-4,
            `undo restores the typed number, in the text and the world (${undone.offset[0].toFixed(3)})`);
    }

    // Save: through the handle, the author's text with that one number changed.
    await page.click('#save');
    await page.waitForFunction(() => window.savedThroughHandle.length === 1, null, { timeout: 5000 });
    const saved = await page.evaluate(() => window.savedThroughHandle[0]);
    const diff = difference(original, saved);
    check(saved === withNumber(original, ['Config', 'Vehicles', 'Steam Roadster', 'frontWheelOffsets', 1, 'x'], '1.05'),
        `Save writes the author's text with only that number changed, byte for byte elsewhere (at byte ${diff.start}: "${diff.was.slice(0, 40)}" became "${diff.now.slice(0, 40)}")`);
    check((await page.innerText('#save')) === 'Save', 'once saved, the page has no unsaved change');

    // Undo back to the file as it was: the text and the wheel.
    await edit(page, () => page.click('#undo'));
    const back = await selectedEntity(page);
    check(await page.evaluate(() => window.playground.configText) === original && Math.abs(back.offset[0] - 0.82) < 1e-4 && await page.inputValue('#part-x') === '0.82',
        `undo restores the number the file had, in the text, the world (${back.offset[0].toFixed(3)}) and the field`);

    // The turn handle on a headlight (a pose): the part then stands turned as the handle was.
    await page.keyboard.press('Escape');
    check(await page.evaluate(() => window.playground.selection.key === null && !window.playground.transform.object), 'Escape lets go of the part');
    const lamp = await entityByRole(page, 'light', 0.6);
    const lampKey = await clickPart(page, lamp.handle);
    check(lampKey.includes('headlightOffsets[1]'), `clicking a headlight names its element (${lampKey})`);
    // Tilted first, so that the order the turn is put together in shows: about the parent's z,
    // the tilt (rx) stays as typed and no ry appears.
    await typeNumber(page, 'rx', '20');
    await page.click('#handle-rotate');
    await waitFrames(page, 2);
    const axesOf = (h) => page.evaluate((x) => { const e = window.playground.view.entity(x); return { right: e.right, forward: e.forward, up: e.up }; }, h);
    const lampBefore = await axesOf(await page.evaluate(() => window.playground.selection.handle));
    const { centre } = await handleOnScreen(page);
    let ring = null;
    for (let r = 20; r < 200 && !ring; r += 6) {
        for (let a = 0; a < 360 && !ring; a += 15) {
            const p = [centre[0] + r * Math.cos((a * Math.PI) / 180), centre[1] + r * Math.sin((a * Math.PI) / 180)];
            await page.mouse.move(p[0], p[1]);
            if (await page.evaluate(() => window.playground.transform.axis) === 'Z') ring = { p, a };
        }
    }
    check(ring !== null, 'the turn handle\'s ring about z is found on the headlight');
    if (ring) {
        const tangent = [-Math.sin((ring.a * Math.PI) / 180), Math.cos((ring.a * Math.PI) / 180)];
        await edit(page, async () => {
            await page.mouse.down();
            for (let k = 1; k <= 6; ++k) await page.mouse.move(ring.p[0] + tangent[0] * 8 * k, ring.p[1] + tangent[1] * 8 * k);
            await page.mouse.up();
        });
        const turn = await page.evaluate(() => window.playground.edits.lastTurn);
        const lampAfter = await axesOf(await page.evaluate(() => window.playground.selection.handle));
        const rz = Number(await page.inputValue('#part-rz'));
        const worst = Math.max(...['right', 'forward', 'up'].map((k) => Math.hypot(...rotated(turn, lampBefore[k]).map((c, i) => c - lampAfter[k][i]))));
        const [rx, ry] = [await page.inputValue('#part-rx'), await page.inputValue('#part-ry')];
        check(Math.abs(rz) > 1 && rx === '20' && ry === '0.0' && worst < 0.01,
            `turning the tilted headlight's ring about z changes rz alone, the others shown as the file spells them (rx ${rx}, ry ${ry}, rz ${rz}), and the module turns it as the handle turned (axes within ${worst.toFixed(4)})`);
    }

    // Without a handle (the file input) Save downloads the file under its name.
    await loadConfig(page, join(root, 'examples', 'vehicleconfig.json'));
    await page.selectOption('#cameraMode', 'follow');
    await spawnFromMenu(page, 0);
    const exhaustKey = await clickPart(page, (await entityByRole(page, 'exhaust', 0.45)).handle);
    await typeNumber(page, 'x', '0.5');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const downloaded = readFileSync(await download.path(), 'utf8');
    const exhaustDiff = difference(original, downloaded);
    check(exhaustKey.includes('exhaustOffsets[1]') && download.suggestedFilename() === 'vehicleconfig.json' &&
        downloaded === withNumber(original, ['Config', 'Vehicles', 'Steam Roadster', 'exhaustOffsets', 1, 'x'], '0.5'),
        `without a handle Save downloads ${download.suggestedFilename()}, with the exhaust's x (${exhaustKey}) the only change (at byte ${exhaustDiff.start}: "${exhaustDiff.was.slice(0, 40)}" became "${exhaustDiff.now.slice(0, 40)}")`);
    // Downloaded is saved: nothing is marked, and Reload has nothing to warn of.
    let warned = null;
    const onDialog = (dialog) => { warned = dialog.message(); dialog.dismiss(); };
    page.on('dialog', onDialog);
    const saveLabel = await page.innerText('#save');
    await page.click('#reload');
    await waitFrames(page, 3);
    page.off('dialog', onDialog);
    check(saveLabel === 'Save' && warned === null, `once downloaded, Save is not marked (${saveLabel}) and Reload warns of nothing (warned: ${warned})`);
}

// The save mark and Save's download, on their own (the page's mutation run plays this part for
// them): what the Save, Undo and Redo buttons say through a typed number, its undo and redo,
// and a download; the bytes downloaded, the log's line, and Reload with nothing to warn of.
async function saveByDownload(page) {
    const original = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8');
    const buttons = () => page.evaluate(() => ['save', 'undo', 'redo'].map((id) => {
        const button = document.getElementById(id);
        return `${button.innerText}${button.disabled ? ' (off)' : ''}`;
    }).join(', '));
    await page.selectOption('#cameraMode', 'follow');
    await spawnFromMenu(page, 0);
    const exhaustKey = await clickPart(page, (await entityByRole(page, 'exhaust', 0.45)).handle);
    check(exhaustKey.includes('exhaustOffsets[1]'), `clicking an exhaust names its element (${exhaustKey})`);
    const seen = [['the file as read', await buttons(), 'Save, Undo (off), Redo (off)']];
    await typeNumber(page, 'x', '0.5');
    seen.push(['a number typed', await buttons(), 'Save*, Undo, Redo (off)']);
    await edit(page, () => page.click('#undo'));
    seen.push(['undone to the file as read', await buttons(), 'Save, Undo (off), Redo']);
    await edit(page, () => page.click('#redo'));
    seen.push(['redone', await buttons(), 'Save*, Undo, Redo (off)']);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const downloaded = readFileSync(await download.path(), 'utf8');
    seen.push(['downloaded', await buttons(), 'Save, Undo, Redo (off)']);
    const wrong = seen.filter(([, shown, expected]) => shown !== expected);
    check(wrong.length === 0, `the buttons say whether the text is saved and what can be undone or redone${wrong.map(([when, shown, expected]) => `; ${when}: "${shown}", not "${expected}"`).join('')}`);
    const exhaustDiff = difference(original, downloaded);
    check(download.suggestedFilename() === 'vehicleconfig.json' &&
        downloaded === withNumber(original, ['Config', 'Vehicles', 'Steam Roadster', 'exhaustOffsets', 1, 'x'], '0.5'),
        `without a handle Save downloads ${download.suggestedFilename()} with the exhaust's x the only change (at byte ${exhaustDiff.start}: "${exhaustDiff.was.slice(0, 40)}" became "${exhaustDiff.now.slice(0, 40)}")`);
    const logEnd = (await text(page, 'log')).trim().split('\n').at(-1);
    check(logEnd === 'playground: vehicleconfig.json downloaded', `the log says the file was downloaded (${logEnd})`);
    // A warning, were there one, is accepted, so that the file is read again either way.
    let warned = null;
    const onDialog = (dialog) => { warned = dialog.message(); dialog.accept(); };
    page.on('dialog', onDialog);
    await freshLoad(page, () => page.click('#reload'));
    page.off('dialog', onDialog);
    check(warned === null, `once downloaded, Reload reads the file again without a warning (warned: ${warned})`);
}

// The handle's turn on its own (the page's mutation run plays this part for it): a headlight
// tilted by a typed rx, turned about the parent's z with the handle until its rz reads half a
// radian (28.6 degrees): the tilt stays as typed, as the file keeps it. Then with an ry typed,
// turned about z again; then about x, which changes them all. Each time the module turns the
// part as the handle turned, and the file changes in the numbers the turn changed alone.
async function turnTilted(page) {
    await page.selectOption('#cameraMode', 'orbit');
    await spawnFromMenu(page, 0);
    // The view's legend folded away: it stands over the front of the car.
    if (await page.locator('#legend').evaluate((d) => d.open)) await page.click('#legend summary');
    const view = await page.locator('#view canvas').boundingBox();
    await page.mouse.move(view.x + view.width / 2, view.y + view.height / 2);
    for (let i = 0; i < 5; ++i) await page.mouse.wheel(0, -200);
    // Round to the vehicle's right side, where its right headlight shows.
    await page.mouse.down();
    for (let k = 1; k <= 10; ++k) await page.mouse.move(view.x + view.width / 2 - 20 * k, view.y + view.height / 2 + 6 * k);
    await page.mouse.up();
    await waitFrames(page, 3);
    const lampKey = await clickPart(page, (await entityByRole(page, 'light', 0.6)).handle);
    check(lampKey.includes('headlightOffsets[1]'), `clicking a headlight names its element (${lampKey})`);
    await page.click('#handle-rotate');
    await waitFrames(page, 2);
    const path = ['Config', 'Vehicles', 'Steam Roadster', 'headlightOffsets', 1];
    const fields = async () => Object.fromEntries(await Promise.all(['rx', 'ry', 'rz'].map(async (f) => [f, Number(await page.inputValue(`#part-${f}`))])));
    const axesOf = () => page.evaluate(() => { const e = window.playground.view.entity(window.playground.selection.handle); return { right: e.right, forward: e.forward, up: e.up }; });
    // The ring about an axis, found under the pointer as the author finds it: along the line
    // from the handle's centre towards a point on that ring alone (between the other two axes).
    async function findRing(axis) {
        const between = { X: [0, 1, 1], Y: [1, 0, 1], Z: [1, 1, 0] }[axis];
        const { centre, towards } = await page.evaluate((d) => {
            const p = window.playground;
            const object = p.transform.object;
            const rect = p.view.renderer.domElement.getBoundingClientRect();
            const toScreen = (v) => { const s = v.clone().project(p.view.camera); return [rect.left + (s.x + 1) / 2 * rect.width, rect.top + (1 - s.y) / 2 * rect.height]; };
            const direction = new object.position.constructor(...d).normalize().multiplyScalar(0.1).applyQuaternion(object.quaternion);
            return { centre: toScreen(object.position), towards: toScreen(object.position.clone().add(direction)) };
        }, between);
        const unit = [towards[0] - centre[0], towards[1] - centre[1]].map((v, _, a) => v / Math.hypot(...a));
        for (let r = 10; r < 250; r += 2) {
            const p = [centre[0] + unit[0] * r, centre[1] + unit[1] * r];
            await page.mouse.move(p[0], p[1]);
            if (await page.evaluate(() => window.playground.transform.axis) === axis) return { p, tangent: [-unit[1], unit[0]] };
        }
        return null;
    }
    // Dragged along the ring: while the field is watched, until it reads the number wanted (the
    // other way round if it reads the number going away from it), or by a given length.
    async function turnBy(ring, c, from) {
        await edit(page, async () => {
            await page.mouse.down();
            let at = ring.p, step = 2;
            for (let k = 0; k < (c.wanted === undefined ? c.steps : 150); ++k) {
                at = [at[0] + ring.tangent[0] * step, at[1] + ring.tangent[1] * step];
                await page.mouse.move(at[0], at[1]);
                if (c.wanted === undefined) continue;
                const now = Number(await page.inputValue(`#part-${c.field}`));
                if (k === 2 && (now - from) * (c.wanted - from) < 0) step = -step;
                else if (k > 2 && (now - c.wanted) * (c.wanted - from) >= 0) break;
            }
            await page.mouse.up();
        });
    }
    const cases = [
        { typed: ['rx', '20'], ring: 'Z', field: 'rz', wanted: 28.6, expected: { rx: 20, ry: 0 } },
        { typed: ['ry', '10'], ring: 'Z', field: 'rz', wanted: 57.2, expected: { rx: 20, ry: 10 } },
        { ring: 'X', steps: 10 },
    ];
    for (const c of cases) {
        if (c.typed) await typeNumber(page, ...c.typed);
        const ring = await findRing(c.ring);
        if (!check(ring !== null, `the turn handle's ring about ${c.ring.toLowerCase()} is found on the headlight`)) return;
        const before = { text: await page.evaluate(() => window.playground.configText), fields: await fields(), axes: await axesOf() };
        await turnBy(ring, c, before.fields[c.field]);
        const turn = await page.evaluate(() => window.playground.edits.lastTurn);
        const after = { text: await page.evaluate(() => window.playground.configText), fields: await fields(), axes: await axesOf() };
        const worst = Math.max(...['right', 'forward', 'up'].map((k) => Math.hypot(...rotated(turn, before.axes[k]).map((v, i) => v - after.axes[k][i]))));
        const changed = ['rx', 'ry', 'rz'].filter((f) => after.fields[f] !== before.fields[f]);
        const written = changed.reduce((t, f) => t && withNumber(t, [...path, f], String(after.fields[f])), before.text);
        const shown = `rx ${after.fields.rx}, ry ${after.fields.ry}, rz ${after.fields.rz}`;
        // About z the tilt is kept and rz reads what was wanted; about x all three change. The
        // drag stops at the first mouse step past the number wanted, and on a busy machine one
        // step of the ring can be a few degrees: the exact measure is the axes against the turn.
        const kept = c.wanted === undefined ? changed.length === 3
            : Object.entries(c.expected).every(([f, v]) => after.fields[f] === v) && changed.join() === c.field && Math.abs(after.fields[c.field] - c.wanted) < 5;
        check(kept && written === after.text && worst < 0.01,
            `turned about ${c.ring.toLowerCase()} from rx ${before.fields.rx}, ry ${before.fields.ry}, rz ${before.fields.rz}` +
            `${c.wanted === undefined ? '' : ` until ${c.field} reads about ${c.wanted}`}: ${shown}; the file changed in ${changed.join(', ') || 'nothing'}` +
            `${written === after.text ? ' alone' : ', and elsewhere'}, and the module turns the part as the handle turned (axes within ${worst.toFixed(4)})`);
    }
}

// The key table for the vehicle driven, as the handling does it: the key it names for a
// helicopter's lift lifts it.
// A car made only of the author's own props: its body and wheels named after meshes they pick.
// The file alone names models the page's game lacks (the checker says so beside it); once the
// meshes are picked they are the author's own models, so the car spawns, whole, and is drawn
// with them, and the checker has nothing more to say of them.
async function ownModels(page, work, screenshots) {
    const config = JSON.parse(readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8'));
    const car = config.Config.Vehicles['Steam Roadster'];
    car.objectModel = 'cafe_body';
    car.frontWheelModel = 'cafe_wheel';
    car.rearWheelModel = 'cafe_wheel';
    config.Config.Vehicles = { 'Cafe Racer': car };
    const path = join(work, 'own', 'vehicleconfig.json');
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, JSON.stringify(config, null, 2));
    await loadConfig(page, path);
    const before = await text(page, 'problems');
    check(before.includes('"cafe_body" is not a model of the base game') && before.includes('"cafe_wheel" is not a model of the base game'),
        `before their meshes are picked, the author's names are shown as models the game lacks (${before.split('\n')[1] || before})`);

    const folder = join(work, 'own-meshes');
    mkdirSync(folder, { recursive: true });
    const body = glbOf([[[0, 0, 0.05], [1.1, 3.2, 0.5]], [[0, -0.5, 0.5], [0.9, 1.1, 0.5]], [[0, 1.2, 0.4], [0.7, 0.6, 0.3]]]);
    writeFileSync(join(folder, 'cafe_body.glb'), body.bytes);
    writeFileSync(join(folder, 'cafe_wheel.obj'), objOf([[[0, 0, 0], [0.25, 0.75, 0.75]]]));
    await page.setInputFiles('#meshFiles', ['cafe_body.glb', 'cafe_wheel.obj'].map((f) => join(folder, f)));
    await meshLines(page, ['cafe_body.glb', 'cafe_wheel.obj']);
    await waitFrames(page, 3);
    const after = await text(page, 'problems');
    check(!after.includes('cafe_'), `once picked, the meshes are the author's own models: the checker names them no more (${after.split('\n')[1] || 'nothing shown'})`);

    await spawnFromMenu(page, 0);
    await waitFrames(page, 3);
    const drawn = await page.evaluate(() => {
        const a = window.playground.answer.world.entities;
        const of = (role) => a.filter((e) => e.role === role).map((e) => Boolean(window.playground.view.entity(e.handle).mesh));
        return { body: of('body'), wheels: of('wheel') };
    });
    check(drawn.body.length === 1 && drawn.body[0] && drawn.wheels.length === 4 && drawn.wheels.every(Boolean),
        `a file made of the author's own models spawns and is drawn with their meshes (${JSON.stringify(drawn)})`);
    if (screenshots) {
        if (await page.locator('#problemsClose').isVisible()) await page.click('#problemsClose');
        await page.screenshot({ path: join(screenshots, 'playground-own-models.png') });
    }
}

async function helicopterLift(page) {
    await loadExample(page);
    await spawnFromMenu(page, 4);
    await waitFrames(page, 30);
    const table = await page.evaluate(() => ({ kind: window.playground.keyTableKind, rows: [...document.querySelectorAll('#keys tr')].slice(1)
        .map((r) => ({ id: r.id, what: r.querySelector('.what').firstChild.textContent })) }));
    const lift = table.rows.find((r) => /\b(lift|climbs)\b/.test(r.what));
    check(table.kind === 'heli' && lift, `the key table is the helicopter's (${table.kind}), and names a key for lift (${lift ? `${lift.id}: ${lift.what}` : 'none'})`);
    if (!lift) return;
    const start = await followed(page);
    const code = lift.id.slice('key-'.length);
    await page.keyboard.down(code);
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 1500, { timeout: 30000 });
    const up = await followed(page);
    await page.keyboard.up(code);
    check(up.position[2] - start.position[2] > 2, `${code} lifts the helicopter, as the table says (${(up.position[2] - start.position[2]).toFixed(1)} m in 1.5 s)`);
}

// The share of the 3D view's pixels in the water's blue, read from a screenshot of the view
// as the player sees it.
async function waterShare(page) {
    const png = (await page.locator('#view canvas').screenshot()).toString('base64');
    return page.evaluate(async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const d = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let blue = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i + 2] > d[i] + 40 && d[i + 2] > d[i + 1] + 10) ++blue;
        return blue / (d.length / 4);
    }, png);
}

// The example's boat: refused on the land with a line in the log; taken to the shallows by the
// page's control, the player gets it from the menu, afloat on the drawn water, and W moves it.
async function boat(page, screenshots) {
    await loadExample(page);
    const BOAT_ROW = 7;
    await press(page, 'F7');
    await press(page, 'Enter');
    for (let i = 0; i < BOAT_ROW; ++i) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await press(page, 'Enter');
    await waitFrames(page, 10);
    const log = await text(page, 'log');
    check(log.includes('"Harbour Launch": a boat is built only with the player in water'),
        'on the land the boat is refused with one line in the page\'s log');
    check(!(await followed(page)), 'and nothing of it stands');
    await press(page, 'F7');
    await page.click('#shallows');
    await waitFrames(page, 3);
    const world = (await answer(page)).world;
    const player = world.entities.find((e) => e.role === 'player');
    check(world.water !== null && world.shore && Math.abs(player.position[2] - world.water) < 1e-3,
        `"to the shallows" puts the player on the water (at ${player.position.map((v) => v.toFixed(1)).join(', ')}; the surface at ${world.water})`);
    await spawnFromMenu(page, BOAT_ROW);
    await waitFrames(page, 30);
    const start = await followed(page);
    check(start && start.model && Math.abs(start.position[2] - world.water) < 1e-3, `the boat stands afloat (${start ? start.position[2] : 'none'})`);
    if (!start) return;
    await page.keyboard.down('KeyW');
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 2000, { timeout: 30000 });
    const moving = await followed(page);
    await page.keyboard.up('KeyW');
    const travelled = Math.hypot(moving.position[0] - start.position[0], moving.position[1] - start.position[1]);
    check(travelled > 3 && Math.abs(moving.position[2] - world.water) < 1e-3,
        `two seconds of W move the boat on the water (${travelled.toFixed(1)} m, at ${moving.position[2]})`);
    const share = await waterShare(page);
    check(share > 0.2, `the boat is drawn on water (${(share * 100).toFixed(0)} % of the view is water)`);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'playground-boat.png') });
}

// What the key table says for the kinds whose keys do something of their own: the kind's own
// words before the general ones, for each kind (the table as the page writes it for a vehicle
// of that kind); then the table as the world has it, on foot, after a spawn the game refused,
// in and out of a car, and for a helicopter let go, which falls as its row says.
async function keyTables(page) {
    // The legend stays folded over the view's corner until asked, so it hides no part to click.
    const folded = await page.evaluate(() => document.getElementById('legend').getBoundingClientRect().height);
    await page.click('#legend summary');
    const legend = await page.evaluate(() => document.getElementById('legend').innerText);
    check(folded < 40 && /white arrow/.test(legend) && /ghosted shapes/.test(legend) && /thin lines/.test(legend),
        `the legend, folded (${folded.toFixed(0)} px) until opened, says what the arrow, the ghosted shapes and the lines are`);
    await page.click('#legend summary');
    const tables = await page.evaluate(() => Object.fromEntries(['foot', 'game', 'ground', 'osprey', 'heli', 'cargobob', 'boat'].map((kind) => {
        window.playground.writeKeyTable(kind);
        return [kind, Object.fromEntries([...document.querySelectorAll('#keys tr')].slice(1)
            .map((r) => [r.id.slice('key-'.length), r.querySelector('.what').firstChild.textContent]))];
    })));
    const ctrl = (kind) => tables[kind].ControlLeft;
    check(ctrl('ground').startsWith('fires the weapons') && ctrl('osprey').startsWith('switches between hovering and forward flight') &&
        ctrl('cargobob').startsWith('opens or closes the rear door') && tables.boat.AltLeft.includes('a boat runs either way'),
        `each kind's own words in the key table: Ctrl on a car "${ctrl('ground')}", an osprey "${ctrl('osprey')}", a cargobob "${ctrl('cargobob')}"; Alt on a boat "${tables.boat.AltLeft}"`);
    // A cargobob flies as a helicopter does: its keys say so, but for its rear door.
    check(['KeyW', 'KeyS', 'KeyA', 'ShiftLeft', 'Space'].every((k) => tables.cargobob[k] === tables.heli[k] && !tables.cargobob[k].startsWith('(')),
        `a cargobob's flying keys read the helicopter's words (Shift: "${tables.cargobob.ShiftLeft}")`);
    // A key with nothing to do says so, rather than leaving its cell empty; on foot and in a
    // game vehicle the add-on vehicles' words (the engine, the weapons) are not offered.
    check(tables.ground.KeyZ === '(nothing for this vehicle)' && tables.foot.KeyW === '(in a vehicle only)' && tables.foot.AltLeft === '(in a vehicle only)' &&
        tables.game.AltLeft.startsWith('(the game\'s own') && tables.foot.ControlLeft === '(in a vehicle only)',
        `a key with nothing to do says so: Z on a car "${tables.ground.KeyZ}", W and Alt on foot "${tables.foot.KeyW}", "${tables.foot.AltLeft}", Alt in a game vehicle "${tables.game.AltLeft}"`);
    check(tables.foot.KeyF.includes('warp key') && tables.foot.F7 === 'opens and closes the menu' && tables.foot.KeyV.startsWith('the game\'s own camera'),
        `on foot the table says what F, F7 and V do there: F "${tables.foot.KeyF}", V "${tables.foot.KeyV}"`);

    const shown = () => page.evaluate(() => ({
        kind: window.playground.keyTableKind, title: document.getElementById('keysFor').textContent,
        rows: Object.fromEntries([...document.querySelectorAll('#keys tr')].slice(1).map((r) => [r.id.slice('key-'.length), r.querySelector('.what').firstChild.textContent])),
    }));
    // A fresh load: the player on foot.
    await loadExample(page);
    await waitFrames(page, 3);
    let table = await shown();
    check(table.kind === 'foot' && table.title === '(on foot)' && table.rows.KeyF.includes('warp key'), `with no vehicle the table is the one on foot (${table.title}; F: ${table.rows.KeyF})`);

    // In the car, out of it by F (the game's exit), and in again by the warp key.
    await spawnFromMenu(page, 0);
    await waitFrames(page, 3);
    const inCar = await shown();
    await press(page, 'KeyF', 30);
    await waitFrames(page, 60);
    const beside = await shown();
    await press(page, 'KeyF', 30);
    await waitFrames(page, 10);
    const back = await shown();
    check(inCar.title === '(a car or bike)' && beside.kind === 'foot' && back.kind === 'ground',
        `the table follows the player out of the car and in again (${inCar.title}, then ${beside.title}, then ${back.title})`);

    // A spawn the game refuses (a boat on land): the car went first and nothing took its
    // place, so the player is on foot, whatever the menu chose.
    await press(page, 'F7');
    await press(page, 'Enter');
    for (let i = 0; i < 7; ++i) await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await press(page, 'Enter');
    await waitFrames(page, 60);
    await press(page, 'F7');
    const world = await answer(page);
    table = await shown();
    const log = await text(page, 'log');
    check(log.includes('Vehicle selected: Harbour Launch') && !world.world.entities.some((e) => e.role === 'base') && table.kind === 'foot' && table.title === '(on foot)',
        `after a spawn the game refused, the table is the one on foot, not the chosen boat's (${table.title}; a base stands: ${world.world.entities.some((e) => e.role === 'base')})`);

    await helicopterLetGo(page, shown);
}

// The helicopter let go: the lift dies away and nothing holds it up, so it falls, faster and
// faster, as its row says; while it moves faster than the 20 mph its rows give, W tips nothing,
// and on the ground, slow again, it does.
async function helicopterLetGo(page, shown) {
    await loadExample(page);
    await spawnFromMenu(page, 4);
    await waitFrames(page, 30);
    const table = await shown();
    check(table.kind === 'heli' && /falls/.test(table.rows.ShiftLeft) && /20 mph/.test(table.rows.KeyW) && /does nothing until it slows/.test(table.rows.KeyW),
        `a helicopter's Shift row says it falls once let go ("${table.rows.ShiftLeft}"), W's that it tips only under 20 mph ("${table.rows.KeyW}")`);
    const start = await followed(page);
    await page.keyboard.down('ShiftLeft');
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 2000, { timeout: 60000 });
    await page.keyboard.up('ShiftLeft');
    await page.keyboard.down('KeyW');
    // Each frame's height above the ground, speed and pitch, until it stands on the ground.
    const fall = await page.evaluate(async () => {
        const out = [];
        let last = -1;
        for (let polls = 0; polls < 20000; ++polls) {
            await new Promise((r) => requestAnimationFrame(r));
            const a = window.playground.answer;
            if (!a || a.world.frame === last) continue;
            last = a.world.frame;
            const base = a.world.entities.find((e) => e.role === 'base');
            out.push({ height: base.position[2] - a.world.ground, speed: Math.hypot(...base.velocity), vz: base.velocity[2], pitch: base.rotation[0] });
            if (out.length > 30 && out[out.length - 1].height < 0.05) break;
        }
        return out;
    });
    await waitFrames(page, 30);
    const landed = await followed(page);
    await page.keyboard.up('KeyW');
    const top = fall.reduce((best, f, i) => (f.height > fall[best].height ? i : best), 0);
    const down = fall.slice(top).filter((f) => f.height > 0.05);
    const third = Math.max(1, Math.floor(down.length / 3));
    const early = down.slice(0, third), late = down.slice(-third);
    const mean = (xs) => xs.reduce((a, f) => a - f.vz, 0) / xs.length;
    const impact = down.length ? -down[down.length - 1].vz : 0;
    check(fall[top].height > 15 && down.length > 30 && down.every((f, i) => i === 0 || f.height <= down[i - 1].height + 1e-3) && mean(late) > mean(early) + 5 && impact > 15,
        `let go at ${fall[top].height.toFixed(1)} m, the helicopter falls faster and faster (down at ${mean(early).toFixed(1)} m/s early on, ${mean(late).toFixed(1)} m/s late, ${impact.toFixed(1)} m/s at the ground)`);
    const fast = down.filter((f) => f.speed * 2.236936 > 20.5);
    check(fast.length > 10 && fast.every((f) => Math.abs(f.pitch - fast[0].pitch) < 1e-3) && Math.abs(landed.rotation[0] - fall[fall.length - 1].pitch) > 1,
        `W held all the way: the nose stays as it was while faster than 20 mph (${fast.length} frames, pitch ${fast.length ? fast[0].pitch.toFixed(2) : '-'}), and tips once slow on the ground (to ${landed.rotation[0].toFixed(2)})`);
}

// A pad, stubbed as the browser would give it: the menu's combination opens the menu, the
// menu's controls spawn the first car, the stick drives it.
async function gamepad(page) {
    await loadExample(page);
    await page.evaluate(() => {
        window.testPad = { connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
        navigator.getGamepads = () => [window.testPad];
    });
    const button = async (n, down, frames = 3) => {
        await page.evaluate(([b, d]) => { window.testPad.buttons[b] = { pressed: d, value: d ? 1 : 0 }; }, [n, down]);
        await waitFrames(page, frames);
    };
    const tapButton = async (n) => { await button(n, true); await button(n, false); };
    await button(5, true);
    await tapButton(15);
    await button(5, false);
    check((await hudTexts(page)).includes('ADDON VEHICLES'), 'on a pad, RB held and D-pad right open the menu');
    await tapButton(0);
    await tapButton(0);
    await tapButton(0);
    await page.waitForFunction(() => window.playground.answer?.world.entities.some((e) => e.role === 'driver'), null, { timeout: 20000 });
    check(await page.evaluate(() => window.playground.drivenName) === 'Steam Roadster', 'A chooses in the menu: the first car is spawned');
    await button(5, true);
    await tapButton(15);
    await button(5, false);
    check(!(await hudTexts(page)).includes('ADDON VEHICLES'), 'the same combination closes the menu');
    const start = await followed(page);
    await page.evaluate(() => { window.testPad.axes[1] = -1; });
    await waitFrames(page, 5);
    check((await text(page, 'held')).includes('INPUT_MOVE_UP_ONLY'), 'the left stick up holds the throttle');
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 2000, { timeout: 30000 });
    const moving = await followed(page);
    await page.evaluate(() => { window.testPad.axes[1] = 0; });
    const yaw = (start.rotation[2] * Math.PI) / 180;
    const travelled = (moving.position[0] - start.position[0]) * -Math.sin(yaw) + (moving.position[1] - start.position[1]) * Math.cos(yaw);
    check(travelled > 3, `two seconds of the stick drive the car forward (${travelled.toFixed(1)} m)`);
    // The triggers hold what the key table's pad column says: RT the weapons (Ctrl), LT the
    // ramp (Z).
    const heldBy = async (n) => {
        await button(n, true);
        const held = await text(page, 'held');
        await button(n, false);
        return held;
    };
    const padOf = (code) => page.evaluate((c) => document.querySelector(`#key-${c} .pad`).textContent, code);
    const [rt, lt] = [await heldBy(7), await heldBy(6)];
    check(await padOf('ControlLeft') === 'RT' && rt.includes('INPUT_ATTACK') && !rt.includes('INPUT_AIM') &&
        await padOf('KeyZ') === 'LT' && lt.includes('INPUT_AIM') && !lt.includes('INPUT_ATTACK'),
        `RT holds what the table gives Ctrl and LT what it gives Z (RT: ${rt}; LT: ${lt})`);
    await page.evaluate(() => { navigator.getGamepads = () => []; });
    await waitFrames(page, 2);
}

// F holds both of the game's controls: a seated player gets out beside the door, and F next
// to the vehicle seats them again.
async function enterAndLeave(page) {
    await loadExample(page);
    await spawnFromMenu(page, 0);
    await waitFrames(page, 10);
    const player = () => page.evaluate(() => window.playground.answer.world.entities.find((e) => e.role === 'player'));
    const seated = await player();
    await press(page, 'KeyF', 30);
    // The game's exit plays for a while before the player stands beside the door.
    await waitFrames(page, 60);
    const out = await player();
    const base = await followed(page);
    check(seated.visible === false && out.visible === true && Math.hypot(out.position[0] - base.position[0], out.position[1] - base.position[1]) > 1,
        `F gets the seated player out beside the vehicle (visible ${out.visible}, ${Math.hypot(out.position[0] - base.position[0], out.position[1] - base.position[1]).toFixed(1)} m away)`);
    await press(page, 'KeyF', 30);
    await waitFrames(page, 10);
    const again = await player();
    check(again.visible === false, 'F next to the vehicle seats the player again (hidden in the seat)');
}

// ---- a new vehicle from nothing, numbers as typed, sounds named ---------------------------
// The author's own file: tabs and CRLF line ends, a number spelled "1.50"; a car and a
// helicopter, and a sound folder missing two of the car's clips.
function authorsFile() {
    const example = JSON.parse(readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8'));
    const vehicles = example.Config.Vehicles;
    example.Config.Vehicles = { 'Steam Roadster': vehicles['Steam Roadster'], Skyhopper: vehicles.Skyhopper };
    const text = JSON.stringify(example, null, '\t').replaceAll('\n', '\r\n');
    return withNumber(text, ['Config', 'Vehicles', 'Skyhopper', 'attachOffsets', 2], '0.30');
}

async function newVehicle(page, work, screenshots) {
    const original = authorsFile();
    const path = join(work, 'authors', 'vehicleconfig.json');
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, original);
    await loadConfig(page, path);
    // Missing sound files are named by the file to add, apart from the file's own problems.
    const folder = join(work, 'authors', 'sounds');
    execFileSync('python3', [join(root, 'scripts', 'make-sounds.py'), folder]);
    await freshLoad(page, () => page.setInputFiles('#soundFiles', [join(folder, 'vintageidle.wav')]));
    const problems = await text(page, 'problems');
    check(problems.includes('add vintagestart.wav to the sound folder') && problems.includes('add vintagestop.wav to the sound folder') &&
        !problems.includes('/input/') && !problems.includes('has problems'),
        `missing sound files are named by the file to add to the sound folder, not as the file's problems (${problems.replaceAll('\n', ' | ')})`);

    // "New vehicle…": a name already taken is asked again; a new one with quotes and an accent
    // is written and spawns at once, its body chosen for placing.
    const name = 'Café "Kite" 2';
    await page.click('#new');
    await page.fill('#newVehicleName', 'Skyhopper');
    await page.selectOption('#newVehicleType', 'heli');
    await page.click('#newVehicleMake');
    const taken = await page.locator('#newVehicleProblem').innerText();
    check(await page.locator('#newVehicle').evaluate((d) => d.open) && taken.includes('already') &&
        await page.evaluate(() => window.playground.configText) === original, `a name the file has is asked again (${taken})`);
    await page.fill('#newVehicleName', name);
    await edit(page, () => page.press('#newVehicleName', 'Enter'));
    await page.waitForFunction((n) => window.playground.drivenName === n &&
        window.playground.answer?.world.entities.some((e) => e.role === 'driver'), name, { timeout: 30000 });
    await waitFrames(page, 20);
    const world = await answer(page);
    const roles = world.world.entities.map((e) => e.role);
    check(roles.includes('rotor') && roles.includes('base') && await page.evaluate(() => window.playground.keyTableKind) === 'heli',
        `the new helicopter spawns at once, rotors and all, and the key table is a helicopter's (${[...new Set(roles)].join(', ')})`);
    const partKey = await page.locator('#partKey').innerText().catch(() => '');
    check(partKey.includes('attachOffsets') && partKey.includes(name) && await page.inputValue('#part-z') === '0.3' &&
        await page.inputValue('#part-x') === '0.0' && await page.evaluate(() => window.playground.transform.object !== undefined && window.playground.transform.object !== null),
        `its body is chosen for placing, with its handle, its numbers shown as the file writes them (${partKey}: x ${await page.inputValue('#part-x').catch(() => '?')})`);
    if (screenshots) {
        // The picture of the workshop: the view clear of the lines above and of the menu.
        await page.click('#problemsClose');
        if ((await hudTexts(page)).includes('ADDON VEHICLES')) await press(page, 'F7');
        await page.selectOption('#cameraMode', 'orbit');
        await waitFrames(page, 10);
        await page.screenshot({ path: join(screenshots, 'playground-new-vehicle.png') });
        await page.selectOption('#cameraMode', 'follow');
    }
    const written = await page.evaluate(() => window.playground.configText);

    // It flies: Shift lifts it.
    const start = await followed(page);
    await page.keyboard.down('ShiftLeft');
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, start.tick + 1500, { timeout: 30000 });
    const up = await followed(page);
    await page.keyboard.up('ShiftLeft');
    check(up.position[2] - start.position[2] > 2, `Shift lifts the new helicopter (${(up.position[2] - start.position[2]).toFixed(1)} m in 1.5 s)`);

    // Numbers as typed: "-1.10" is written and shown so; what JSON cannot hold puts the field back.
    await typeNumber(page, 'x', '-1.10');
    const typed = await page.evaluate(() => window.playground.configText);
    const bodyPath = ['Config', 'Vehicles', name, 'attachOffsets', 0];
    check(typed === withNumber(written, bodyPath, '-1.10') && await page.inputValue('#part-x') === '-1.10',
        `"-1.10" typed is written as typed, the only change, and shown as typed (${await page.inputValue('#part-x')})`);
    for (const bad of ['1.', '.5', '1e', '']) {
        const count = await page.evaluate(() => window.playground.edits.count);
        await page.click('#part-x', { clickCount: 3 });
        await page.keyboard.press('Control+A');
        if (bad) await page.keyboard.type(bad);
        else await page.keyboard.press('Delete');
        await page.keyboard.press('Enter');
        await waitFrames(page, 3);
        check(await page.evaluate(() => window.playground.configText) === typed && await page.evaluate(() => window.playground.edits.count) === count &&
            await page.inputValue('#part-x') === '-1.10', `"${bad}" typed is no number of the file: nothing written, the field put back`);
    }

    // Save: the file as it was, with the new entry at the end of "Vehicles" in its own layout.
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const saved = readFileSync(await download.path(), 'utf8');
    const diff = difference(original, saved);
    let parsed = null;
    try { parsed = JSON.parse(saved); } catch { /* said below */ }
    const vehicles = parsed?.Config?.Vehicles ?? {};
    const entry = vehicles[name];
    const schema = JSON.parse(readFileSync(join(root, 'schema', 'vehicleconfig.schema.json'), 'utf8'));
    const required = schema.$defs.vehicle.allOf.find((r) => r.if.properties.type.const === 'heli').then.required;
    const lines = diff.now.split('\r\n');
    check(diff.was === '' && diff.now.startsWith(',\r\n\t\t\t') && Object.keys(vehicles).at(-1) === name && entry?.type === 'heli' &&
        required.every((k) => k in entry) && !/[^\r]\n/.test(diff.now) && lines.slice(1).every((l) => /^\t+\S/.test(l)),
        `Save keeps every byte of the file and adds the new entry last, well-formed, every required key (${required.length}), with tabs and CRLF like the rest (${JSON.stringify(diff.now.slice(0, 60))}…)`);
    const node = jsonc.findNodeAtLocation(jsonc.parseTree(saved), bodyPath);
    check(node && saved.slice(node.offset, node.offset + node.length) === '-1.10' && saved.includes('0.30'),
        `the saved bytes hold "-1.10" as typed, and the file's own "0.30" (${node ? saved.slice(node.offset, node.offset + node.length) : 'none'})`);

    // Undo takes the number back, then the vehicle away.
    await edit(page, () => page.click('#undo'));
    check(await page.evaluate(() => window.playground.configText) === written, 'undo takes the typed number back');
    await edit(page, () => page.click('#undo'));
    const after = await answer(page);
    check(await page.evaluate(() => window.playground.configText) === original && !after.world.entities.some((e) => e.role === 'rotor'),
        'undo takes the new vehicle away: the text as loaded, no helicopter in the world');

    // Other layouts: four spaces and LF with the keys in an order of the author's own (the new
    // entry follows the last one's), and a "Vehicles" with nothing in it yet.
    const example = JSON.parse(readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8'));
    const car = example.Config.Vehicles['Steam Roadster'];
    const reversed = Object.fromEntries(Object.entries(car).reverse());
    const layouts = [
        { what: 'four spaces, LF, keys last to first', type: 'car',
            text: JSON.stringify({ Config: { AltHandling: false, Vehicles: { Roadster: reversed } } }, null, 4),
            step: '    ', depth: 3, lastKey: 'type' },
        { what: 'an empty "Vehicles", two spaces', type: 'jet',
            text: '{\n  "Config": {\n    "AltHandling": false,\n    "Vehicles": {}\n  }\n}\n', step: '  ', depth: 3, lastKey: null },
    ];
    for (const layout of layouts) {
        const file = join(work, 'authors', `layout-${layouts.indexOf(layout)}.json`);
        writeFileSync(file, layout.text);
        await loadConfig(page, file);
        await page.click('#new');
        await page.fill('#newVehicleName', 'Fresh One');
        await page.selectOption('#newVehicleType', layout.type);
        await edit(page, () => page.click('#newVehicleMake'));
        const now = await page.evaluate(() => window.playground.configText);
        let made = null;
        try { made = JSON.parse(now).Config.Vehicles['Fresh One']; } catch { /* said below */ }
        const keyLine = now.split('\n').find((l) => l.includes('"Fresh One"')) ?? '';
        const typeLine = now.split('\n').find((l) => l.includes('"type": "' + layout.type + '"')) ?? '';
        const keys = made ? Object.keys(made) : [];
        const kept = difference(layout.text, now).was === '';
        check(made?.type === layout.type && kept && !now.includes('\r') && keyLine === `${layout.step.repeat(layout.depth)}"Fresh One": {` &&
            typeLine.startsWith(layout.step.repeat(layout.depth + 1) + '"') && (layout.lastKey === null || keys.at(-1) === layout.lastKey),
            `${layout.what}: the new entry is laid out the same (${JSON.stringify(keyLine)}, keys ${keys.slice(0, 2).join(', ')}…${keys.at(-1)})`);
    }
}

// ---- nothing lost: the session kept in the browser, and work not replaced unasked ------------
const configText = (page) => page.evaluate(() => window.playground.configText);
const menuOnHud = async (page) => ((await answer(page))?.hud?.items || []).some((h) => h.sprite === 'generic_textures/menu_header_1a');
// Where the menu's header and rows stand on the HUD canvas (its pixels), read from a frame that
// shows them.
const menuPanel = (page) => page.evaluate(() => {
    const hud = window.playground.answer.hud;
    const canvas = document.getElementById('hud');
    const rects = hud.items.filter((i) => ['generic_textures/menu_header_1a', 'generic_textures/selection_box_bg_1c'].includes(i.sprite)).map((i) => i.rect);
    if (!rects.length) return null;
    const sx = canvas.width / hud.width, sy = canvas.height / hud.height;
    const left = Math.max(0, Math.round(Math.min(...rects.map((r) => r[0])) * sx));
    const top = Math.max(0, Math.round(Math.min(...rects.map((r) => r[1])) * sy));
    const right = Math.min(canvas.width, Math.round(Math.max(...rects.map((r) => r[0] + r[2])) * sx));
    const bottom = Math.min(canvas.height, Math.round(Math.max(...rects.map((r) => r[1] + r[3])) * sy));
    return [left, top, right - left, bottom - top];
});
// Painted pixels of the HUD canvas inside a box.
const paintedIn = (page, [x, y, w, h]) => page.evaluate(([bx, by, bw, bh]) => {
    const data = document.getElementById('hud').getContext('2d').getImageData(bx, by, bw, bh).data;
    let painted = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) ++painted;
    return painted;
}, [x, y, w, h]);
async function waitSeated(page) {
    await page.waitForFunction(() => window.playground.running && window.playground.answer?.world.entities.some((e) => e.role === 'driver'), null, { timeout: 30000 });
}
// The browser's reload, answering the page's offer of the session kept; answers what it asked
// (null if nothing).
async function reloadAnswering(page, accept) {
    let asked = null;
    const answerDialog = async (dialog) => {
        asked = dialog.message();
        await (accept ? dialog.accept() : dialog.dismiss());
    };
    page.on('dialog', answerDialog);
    try {
        await page.reload();
        await page.waitForFunction(() => window.playground && window.playground.running && (window.playground.answer?.world.frame ?? 0) > 2, null, { timeout: 60000 });
    } finally {
        page.off('dialog', answerDialog);
    }
    await installPixelHelpers(page);
    return asked;
}
// Does what might replace the author's text with a dialog's answer ready; answers what the page
// asked (null if nothing).
async function askedOn(page, action, accept = false) {
    let asked = null;
    const answerDialog = async (dialog) => {
        asked = dialog.message();
        await (accept ? dialog.accept() : dialog.dismiss());
    };
    page.on('dialog', answerDialog);
    try {
        await action();
        await waitFrames(page, 5);
    } finally {
        page.off('dialog', answerDialog);
    }
    return asked;
}

async function sessionKept(page, work) {
    const original = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8');
    await loadConfig(page, join(root, 'examples', 'vehicleconfig.json'));
    const folder = join(work, 'session-meshes');
    mkdirSync(folder, { recursive: true });
    const body = glbOf([[[0, 0, -0.1], [1.2, 3.6, 0.5]], [[0, -0.4, 0.35], [1.0, 1.4, 0.4]]]);
    writeFileSync(join(folder, 'p_cart01x.glb'), body.bytes);
    await page.setInputFiles('#meshFiles', join(folder, 'p_cart01x.glb'));
    await page.waitForFunction(() => window.playground.meshReports.some((r) => r.file === 'p_cart01x.glb' && r.ok), null, { timeout: 10000 });
    await page.selectOption('#cameraMode', 'orbit');
    await spawnFromMenu(page, 0);
    if (await page.locator('#problemsClose').isVisible()) await page.click('#problemsClose');
    const partKey = await clickPart(page, (await entityByRole(page, 'wheel', 0.82)).handle);
    await typeNumber(page, 'x', '1.05');
    const edited = await configText(page);
    check(partKey.includes('frontWheelOffsets[1]') && edited === withNumber(original, ['Config', 'Vehicles', 'Steam Roadster', 'frontWheelOffsets', 1, 'x'], '1.05'),
        `the session to keep: a mesh, the car spawned, ${partKey} typed as 1.05`);
    // The page keeps the session on its own as the author works; the reload comes once it has.
    await page.waitForFunction(() => window.playground.sessionKept, null, { timeout: 10000 });

    const asked = await reloadAnswering(page, true);
    const now = await page.evaluate(() => { const d = new Date(); return d.getHours() * 60 + d.getMinutes(); });
    const at = /^Restore your session from (\d\d):(\d\d)\?/.exec(asked ?? '');
    check(at !== null && Math.abs(Number(at[1]) * 60 + Number(at[2]) - now) <= 1 && asked.includes('vehicleconfig.json with changes not saved'),
        `after the browser's reload the page offers the session back, at the author's time (asked: ${JSON.stringify(asked)})`);
    await waitSeated(page);
    await waitFrames(page, 3);
    const restored = await page.evaluate(() => ({
        driven: window.playground.drivenName,
        save: document.getElementById('save').textContent,
        undo: !document.getElementById('undo').disabled,
        camera: document.getElementById('cameraMode').value,
        log: document.getElementById('log').textContent,
    }));
    check(await configText(page) === edited && restored.save === 'Save*' && restored.undo,
        `taken, the text comes back as edited, marked not saved (${restored.save}), with Undo (${restored.undo ? 'enabled' : 'disabled'})`);
    const bodyEntity = await entityByRole(page, 'body', 0);
    const drawn = await page.evaluate((h) => ({ entity: window.playground.view.entity(h), vertices: window.playground.drawnVertices(h) }), bodyEntity.handle);
    const expected = body.vertices.map((v) => placed(bodyEntity, v));
    const worst = drawn.vertices.length === expected.length
        ? Math.max(...expected.map((v, i) => Math.hypot(...v.map((c, k) => c - drawn.vertices[i][k])))) : Infinity;
    check(restored.driven === 'Steam Roadster' && drawn.entity?.mesh && worst < 1e-3 && !(await menuOnHud(page)),
        `the car stands again with the menu closed, its body drawn with the mesh picked before the reload (driving ${restored.driven}, vertices within ${worst.toExponential(1)} m)`);
    const wheel = await selectedEntity(page);
    check((await page.locator('#partKey').innerText()).includes('frontWheelOffsets[1]') && await page.inputValue('#part-x') === '1.05' &&
        wheel && Math.abs(wheel.offset[0] - 1.05) < 1e-4 && restored.camera === 'orbit',
        `the part selected and the camera come back (${wheel && wheel.offset[0].toFixed(3)}, camera ${restored.camera})`);
    check(/session from \d\d:\d\d is restored; Save downloads vehicleconfig\.json/.test(restored.log),
        `the page says Save downloads the file it cannot open again (${restored.log.split('\n').find((l) => l.includes('is restored'))})`);
    await edit(page, () => page.click('#undo'));
    const undone = await selectedEntity(page);
    check(await configText(page) === original && Math.abs(undone.offset[0] - 0.82) < 1e-4,
        `Undo after the reload takes the typed number back, in the text and the world (${undone.offset[0].toFixed(3)})`);

    // With a change not saved, whatever would replace the text asks first; declined, nothing
    // changes.
    await edit(page, () => page.click('#redo'));
    const loads = await page.evaluate(() => window.playground.loads);
    const kept = async () => await configText(page) === edited && await page.evaluate((n) => window.playground.loads === n && !document.getElementById('undo').disabled, loads);
    const onExample = await askedOn(page, () => page.click('#example'));
    const keptByExample = await kept();
    const onInput = await askedOn(page, () => page.setInputFiles('#configFile', join(root, 'examples', 'vehicleconfig.json')));
    const keptByInput = await kept();
    await page.evaluate((text) => {
        window.showOpenFilePicker = async () => [{ name: 'other.json', getFile: async () => new File([text], 'other.json') }];
    }, original);
    const onPicker = await askedOn(page, () => page.click('#configLabel'));
    const keptByPicker = await kept() && (await text(page, 'source')).startsWith('vehicleconfig.json');
    check([onExample, onInput, onPicker].every((a) => a && a.includes('not saved')) && keptByExample && keptByInput && keptByPicker,
        `Example, a file picked and a file opened through the browser's picker each ask before the changes not saved are lost, and keep them when declined (asked: ${JSON.stringify([onExample, onInput, onPicker])})`);

    // As the page said, Save downloads the text.
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    check(download.suggestedFilename() === 'vehicleconfig.json' && readFileSync(await download.path(), 'utf8') === edited,
        `after the reload Save downloads ${download.suggestedFilename()} as edited`);

    // Declined after a reload, the session is gone: the example, and no second offer.
    await page.waitForFunction(() => window.playground.sessionKept, null, { timeout: 10000 });
    const declined = await reloadAnswering(page, false);
    const fresh = await page.evaluate(() => ({
        source: document.getElementById('source').textContent,
        undo: document.getElementById('undo').disabled,
        driven: window.playground.drivenName,
    }));
    check(declined !== null && await configText(page) === original && fresh.source === 'vehicleconfig.json (the example)' && fresh.undo && fresh.driven === null,
        `declined, the page starts with the example and nothing to undo (${fresh.source})`);
    const again = await reloadAnswering(page, true);
    check(again === null, `a session declined is not offered again (asked: ${JSON.stringify(again)})`);
}

// ---- nothing in the way: the menu after an edit, the orbit camera, the arrows ----------------
async function unhindered(page) {
    await loadExample(page);
    await spawnFromMenu(page, 0);
    if (await page.locator('#problemsClose').isVisible()) await page.click('#problemsClose');
    const seated = () => page.evaluate(() => window.playground.answer.world.entities.some((e) => e.role === 'driver'));

    // An edit with the menu open: the vehicle stands again, the menu open again.
    await clickPart(page, (await entityByRole(page, 'body', 0)).handle);
    await page.click('#state');
    await press(page, 'F7');
    await typeNumber(page, 'z', '0.2');
    await waitFrames(page, 3);
    const panel = await menuPanel(page);
    const openPixels = panel ? await paintedIn(page, panel) : 0;
    check(await seated() && panel && openPixels > 0.5 * panel[2] * panel[3],
        `after an edit with the menu open, the vehicle stands again with the menu open (${openPixels} pixels painted in its header and rows${panel ? `, ${panel[2]}x${panel[3]}` : ': none drawn'})`);
    // With the menu closed, it stays closed.
    await page.click('#state');
    await press(page, 'F7');
    await typeNumber(page, 'z', '0.15');
    await waitFrames(page, 3);
    const closedPixels = panel ? await paintedIn(page, panel) : 0;
    check(await seated() && !(await menuOnHud(page)) && !(await hudTexts(page)).includes('ADDON VEHICLES') && closedPixels === 0,
        `after an edit with the menu closed, the vehicle stands again with the menu closed (${closedPixels} pixels painted where its header and rows stood)`);
    await page.click('#state');
    await press(page, 'F7');

    // The arrows after the camera's list was used: they move the menu, not the camera.
    const row = async () => (await hudTexts(page)).find((t) => / of \d+$/.test(t));
    const before = await row();
    await page.click('#cameraMode');
    await page.keyboard.press('Escape');
    await press(page, 'ArrowDown');
    const afterList = await row();
    await page.selectOption('#cameraMode', 'orbit');
    await press(page, 'ArrowDown');
    const afterChoice = await row();
    const mode = await page.inputValue('#cameraMode');
    check(before === '1 of 3' && afterList === '2 of 3' && afterChoice === '3 of 3' && mode === 'orbit',
        `after using the camera's list the arrow keys move the menu (${before}, ${afterList}, ${afterChoice}), the camera stays "${mode}"`);
    await press(page, 'F7');

    // The orbit: the vehicle in view, the distance kept, above the ground, through a zoom, a
    // drive, a Shift-drag of the view (which would pan), a drag down and a respawn elsewhere.
    const orbit = () => page.evaluate(() => {
        const p = window.playground;
        const base = p.answer.world.entities.find((e) => e.role === 'base');
        const drawn = p.view.entity(base.handle);
        const rect = p.view.renderer.domElement.getBoundingClientRect();
        const camera = p.view.camera.position;
        return {
            at: base.position,
            distance: Math.hypot(camera.x - base.position[0], camera.y - base.position[1], camera.z - base.position[2]),
            aboveGround: camera.z - (p.answer.world.ground ?? 0),
            // Where on the view the vehicle stands, 0..1 across and down.
            onView: [(drawn.screen[0] - rect.left) / rect.width, (drawn.screen[1] - rect.top) / rect.height],
        };
    });
    const centred = (o) => o.onView.every((v) => v > 0.3 && v < 0.7);
    const describe = (o) => `${o.distance.toFixed(1)} m off, ${o.aboveGround.toFixed(1)} m above the ground, at ${o.onView.map((v) => v.toFixed(2))} of the view`;
    const view = await page.locator('#view canvas').boundingBox();
    const middle = [view.x + view.width / 2, view.y + view.height / 2];
    // The part's handle would take the drags.
    await page.keyboard.press('Escape');
    await page.mouse.move(...middle);
    for (let i = 0; i < 3; ++i) await page.mouse.wheel(0, -200);
    await waitFrames(page, 3);
    const start = await orbit();
    await page.keyboard.down('KeyW');
    await page.waitForFunction((until) => (window.playground.answer?.world.tick ?? 0) >= until, (await followed(page)).tick + 2000, { timeout: 30000 });
    await page.keyboard.up('KeyW');
    await waitFrames(page, 5);
    const driven = await orbit();
    const travelled = Math.hypot(driven.at[0] - start.at[0], driven.at[1] - start.at[1]);
    check(travelled > 3 && centred(driven) && Math.abs(driven.distance - start.distance) < 0.3 && driven.aboveGround > 0,
        `after a drive of ${travelled.toFixed(1)} m the orbit still turns about the car (${describe(start)}; then ${describe(driven)})`);
    // A drag with Shift held would move the orbit's centre off the vehicle; a drag upwards turns
    // the camera down towards the ground.
    await page.keyboard.down('Shift');
    await page.mouse.move(...middle);
    await page.mouse.down();
    for (let k = 1; k <= 8; ++k) await page.mouse.move(middle[0] + 25 * k, middle[1]);
    await page.mouse.up();
    await page.keyboard.up('Shift');
    await page.mouse.down();
    for (let k = 1; k <= 10; ++k) await page.mouse.move(middle[0], middle[1] - 25 * k);
    await page.mouse.up();
    await waitFrames(page, 3);
    const dragged = await orbit();
    // The camera's list sits at the end of the top bar, past a narrow window's edge: reaching it
    // once scrolled the whole page, the view half out of the window.
    const viewNow = await page.locator('#view canvas').boundingBox();
    check(viewNow.x === 0 && viewNow.y === 44, `after the camera's list and the drags the view stands where the page puts it (at ${viewNow.x}, ${viewNow.y})`);
    check(centred(dragged) && Math.abs(dragged.distance - start.distance) < 0.3 && dragged.aboveGround > 0.2,
        `a Shift-drag and a drag downwards leave the car at the orbit's centre and the camera above the ground (${describe(dragged)})`);
    // An edit spawns the car again beside the player, away from where it was driven.
    if (await page.locator('#problemsClose').isVisible()) await page.click('#problemsClose');
    await clickPart(page, (await entityByRole(page, 'body', 0)).handle);
    await typeNumber(page, 'z', '0.2');
    await waitFrames(page, 3);
    const respawned = await orbit();
    const moved = Math.hypot(respawned.at[0] - dragged.at[0], respawned.at[1] - dragged.at[1]);
    check(moved > 3 && centred(respawned) && Math.abs(respawned.distance - dragged.distance) < 0.3 && respawned.aboveGround > 0.2,
        `spawned again ${moved.toFixed(1)} m away, the car is still at the orbit's centre at the same distance (${describe(respawned)})`);
}

// ---- the port against the native build ------------------------------------------------------
function compareWorlds(ours, theirs) {
    let worst = { position: 0, angle: 0, at: '' };
    if (!check(ours.length === theirs.length, `the page's module ran as many frames as addon-sim (${ours.length} and ${theirs.length})`)) return;
    for (let i = 0; i < ours.length; ++i) {
        const a = ours[i], b = theirs[i];
        const where = `frame ${b.frame}`;
        if (a.frame !== b.frame || a.tick !== b.tick) return check(false, `${where}: frame and tick ${a.frame}/${a.tick}, addon-sim ${b.frame}/${b.tick}`);
        if (JSON.stringify(a.controls) !== JSON.stringify(b.controls)) return check(false, `${where}: controls held differ`);
        if (a.entities.length !== b.entities.length) return check(false, `${where}: ${a.entities.length} entities, addon-sim ${b.entities.length}`);
        for (let k = 0; k < a.entities.length; ++k) {
            const x = a.entities[k], y = b.entities[k];
            for (const field of ['handle', 'kind', 'role', 'model', 'visible', 'attachedTo']) {
                if (x[field] !== y[field]) return check(false, `${where}: entity ${y.handle} ${field} ${x[field]}, addon-sim ${y[field]}`);
            }
            for (const field of ['position', 'velocity', 'offset']) {
                (y[field] || []).forEach((v, j) => {
                    const d = Math.abs(x[field][j] - v);
                    if (d > worst.position) worst = { ...worst, position: d, at: `${where}, entity ${y.handle} ${field}` };
                });
            }
            for (const field of ['rotation', 'attachRotation']) {
                (y[field] || []).forEach((v, j) => {
                    const d = Math.abs(((x[field][j] - v + 540) % 360) - 180);
                    if (d > worst.angle) worst = { ...worst, angle: d, at: `${where}, entity ${y.handle} ${field}` };
                });
            }
        }
    }
    check(worst.position <= POSITION_TOLERANCE && worst.angle <= ANGLE_TOLERANCE,
        `every frame's world matches addon-sim's (largest difference ${worst.position.toExponential(2)} m, ${worst.angle.toExponential(2)} deg${worst.at ? ` at ${worst.at}` : ''})`);
}

// The routines' C stacks start 16-byte aligned, as the compiler takes them: on a stack 8 bytes
// off, an optimised build reads a local beside where it wrote it (the menu's texts came out
// cut short in the HUD at -O2). Fibers made one after another, after allocations of other
// sizes, so that their stacks fall on both 8-byte phases of the heap; in a module of its own.
async function fiberStacks(page) {
    const phases = await page.evaluate(async () => {
        const m = await createPlaygroundModule({ print: () => {}, printErr: () => {} });
        m._playground_fiber_stacks(6);
        return JSON.parse(m.UTF8ToString(m._playground_result()));
    });
    check(phases.length === 6 && phases.every((p) => p === 0),
        `every routine's C stack starts 16-byte aligned (the stack pointer modulo 16 as each of 6 fibers starts: ${phases.join(', ')})`);
}

async function parity(page, options) {
    const script = readFileSync(options.session, 'utf8');
    const config = readFileSync(join(root, 'examples', 'vehicleconfig.json'), 'utf8');
    const played = await page.evaluate(([s, c]) => window.playground.playSession(s, c), [script, config]);
    const lines = played.text.trim().split('\n').map((l) => JSON.parse(l));
    const outcome = lines.pop();
    check(outcome.ok && outcome.checksFailed === 0, `the session plays in the page's module (${outcome.checksPassed} checks passed, ${outcome.checksFailed} failed)`);
    const native = readFileSync(options.world, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    compareWorlds(lines, native);
    console.log(`test-playground: the page's module took ${(played.ms / lines.length).toFixed(3)} ms a frame over ${lines.length} frames (plug-in, stand-in and world log)`);
}

// ---- meshes as authors export them ------------------------------------------------------------
// Waits for the Models list to have a line for each of these files (it keeps every batch).
async function meshLines(page, files) {
    await page.waitForFunction((names) => names.every((n) => window.playground.meshReports.some((r) => r.file === n)), files, { timeout: 10000 });
}
const modelsLine = (page, file) => page.evaluate((f) => [...document.querySelectorAll('#models .mesh')]
    .find((d) => d.firstChild.textContent.startsWith(`${f}:`))?.innerText ?? null, file);
const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
const asFile = (name, bytes) => ({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
// The extent of what is drawn for an entity, along its own axes (x right, y forward, z up).
async function drawnExtent(page, handle) {
    const [entity, vertices] = await page.evaluate((h) => [window.playground.answer.world.entities.find((e) => e.handle === h),
        window.playground.drawnVertices(h)], handle);
    const origin = placed(entity, [0, 0, 0]);
    const axes = [[1, 0, 0], [0, 1, 0], [0, 0, 1]].map((a) => placed(entity, a).map((c, i) => c - origin[i]));
    return axes.map((axis) => {
        const along = vertices.map((v) => v.reduce((sum, c, i) => sum + (c - origin[i]) * axis[i], 0));
        return Math.max(...along) - Math.min(...along);
    });
}
// How many pixels about an entity's place on the screen are red.
const redPixelsAt = (page, handle) => page.evaluate((h) => {
    const { view } = window.playground;
    const canvas = view.renderer.domElement;
    const rect = canvas.getBoundingClientRect();
    const [x, y] = view.entity(h).screen;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const k = canvas.width / rect.width;
    const d = context.getImageData(Math.round((x - rect.left) * k) - 20, Math.round((y - rect.top) * k) - 20, 41, 41).data;
    let red = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 120 && d[i + 1] < 80 && d[i + 2] < 80) ++red;
    return red;
}, handle);

// A body exported in centimetres is offered a scale and, scale chosen, is drawn its true size,
// and drawn so again when picked again; its missing material file is named, and used once
// picked. Files cut short or written wrong are refused with where they go wrong, and the page
// runs on. The Models list keeps every batch, each mesh with its size and all that it is drawn for.
async function meshesAsExported(page, screenshots) {
    await loadExample(page);
    await spawnFromMenu(page, 0);
    const body = (await entityByRole(page, 'body', 0)).handle;
    const box = [[[0, 0, 0.05], [1.2, 3.6, 0.5]]];
    const inCentimetres = objOf(box).replace(/^v .*$/gm, (line) => `v ${line.slice(2).split(' ').map((c) => Number(c) * 100).join(' ')}`)
        .replace('# a wheel\n', '# a body, in centimetres\nmtllib p_cart01x.mtl\nusemtl paint\n');
    const wheel = glbOf([[[0, 0, 0], [0.22, 0.7, 0.7]]]).bytes;
    const cut = wheel.length - 40;
    await page.setInputFiles('#meshFiles', [asFile('p_cart01x.obj', inCentimetres), asFile('buggy02_wheel_lf.glb', wheel.subarray(0, cut))]);
    await meshLines(page, ['p_cart01x.obj', 'buggy02_wheel_lf.glb']);
    await waitFrames(page, 3);
    let line = await modelsLine(page, 'p_cart01x.obj');
    const asWritten = await drawnExtent(page, body);
    check(line.includes('360 m across as written') && ['centimetres', 'millimetres', 'inches'].every((u) => line.includes(`${u} \u00d7`)) &&
        Math.abs(asWritten[1] - 360) < 0.01,
    `a body written in centimetres is drawn 360 m long until the author says otherwise, and its line offers the usual units (${line.replace(/\n/g, ' / ')})`);
    check(line.includes('p_cart01x.obj names p_cart01x.mtl, which was not picked: drawn plain') &&
        await page.evaluate((h) => window.playground.view.entity(h).mesh, body),
    'a material file the OBJ names and the author did not pick is named, and the mesh is drawn plain');
    await page.getByRole('button', { name: 'centimetres \u00d70.01' }).click();
    await waitFrames(page, 3);
    const scaled = await drawnExtent(page, body);
    line = await modelsLine(page, 'p_cart01x.obj');
    check(scaled.every((c, i) => Math.abs(c - box[0][1][i]) < 1e-3) && line.includes('8 vertices, 1.2 \u00d7 3.6 \u00d7 0.5 m, drawn for Steam Roadster (objectModel)'),
        `in centimetres, the body is drawn its true size (${scaled.map((c) => c.toFixed(3)).join(' \u00d7 ')} m) and its line says so (${line.split('\n')[0]})`);

    // Files cut short or written wrong, in a second batch: each refused with its reason.
    const v8 = boxVertices(...box[0]).map((v) => `v ${v.join(' ')}`);
    const longer = glbOf([[[0, 0, 0], [0.1, 0.4, 1.2]], [[0, 0, 0.7], [0.1, 0.2, 0.2]]]).bytes;
    const headerCut = Buffer.from(longer.subarray(0, longer.length - 8));
    headerCut.writeUInt32LE(headerCut.length, 8);  // a header that agrees, and a chunk cut short
    const refused = [
        ['garbage.obj', ['# garbage', 'o box', ...v8, 's off', 'v one two three', 'f 1 2 3'].join('\n'), 'line 12 is not a vertex'],
        ['faces.obj', [...v8, 'f 1 2 3', 'f 1 2 9'].join('\n'), 'line 10 names vertex 9, and only 8 vertices come before it'],
        ['picture.obj', '\u0089PNG\r\n\u001a\n', 'line 1 is not OBJ'],
        ['header.glb', headerCut, `ends early: ${grouped(headerCut.length)} bytes of ${grouped(longer.length)}`],
        ['text.glb', 'not a mesh at all', 'not a binary glTF'],
    ];
    const oar = glbOf([[[0, 0, 0], [0.1, 2.4, 0.05]]]).bytes;
    const fanInMetresAsCentimetres = glbOf([[[0, 0, 0], [0.004, 0.02, 0.02]]]).bytes;
    await page.setInputFiles('#meshFiles', [...refused.map(([name, bytes]) => asFile(name, bytes)), asFile('p_boat_oar_01_s.glb', oar),
        asFile('spare_crate.obj', objOf(box)), asFile('p_fandesk01x.glb', fanInMetresAsCentimetres)]);
    await meshLines(page, [...refused.map(([name]) => name), 'p_boat_oar_01_s.glb', 'spare_crate.obj', 'p_fandesk01x.glb']);
    const tiny = await modelsLine(page, 'p_fandesk01x.glb');
    check(tiny?.includes('0.02 m across as written, smaller than a vehicle\'s part') && ['\u00d7100', '\u00d71000', '\u00d739.37'].every((b) => tiny.includes(b)),
        `a mesh a few centimetres across is offered the scales up (${tiny?.replace(/\n/g, ' / ')})`);
    await waitFrames(page, 5);
    const lines = Object.fromEntries(await Promise.all([...refused.map(([name]) => name), 'buggy02_wheel_lf.glb', 'p_boat_oar_01_s.glb', 'spare_crate.obj', 'p_cart01x.obj']
        .map(async (name) => [name, await modelsLine(page, name)])));
    const wrong = [[`buggy02_wheel_lf.glb`, null, `ends early: ${grouped(cut)} bytes of ${grouped(wheel.length)}`], ...refused]
        .filter(([name, , reason]) => !lines[name]?.startsWith(`${name}: cannot be read as ${name.endsWith('.obj') ? 'OBJ' : 'glTF'}: ${reason}`));
    check(wrong.length === 0 && await page.evaluate(() => window.playground.running),
        `files cut short or written wrong are refused with their reasons, the page running on (${wrong.length ? `wrong: ${wrong.map(([n]) => lines[n]).join(' | ')}` : refused.map(([n]) => lines[n]).join(' | ')})`);
    const wheels = await page.evaluate(() => window.playground.answer.world.entities.filter((e) => e.role === 'wheel')
        .map((e) => window.playground.view.entity(e.handle).mesh));
    check(wheels.length === 4 && wheels.every((m) => !m), `the wheels whose file was cut short keep their shapes (${JSON.stringify(wheels)})`);
    check(lines['p_cart01x.obj']?.includes('1.2 \u00d7 3.6 \u00d7 0.5 m') &&
        lines['p_boat_oar_01_s.glb']?.includes('drawn for Skyhopper (topbladeModel), Twin Lifter (bladeModel), Kestrel Tiltrotor (bladeModel)') &&
        lines['spare_crate.obj']?.includes('no model of vehicleconfig.json is named spare_crate'),
    `the Models list keeps the first batch beside the second, each mesh with all it is drawn for, or that nothing names it (${lines['p_boat_oar_01_s.glb']} | ${lines['spare_crate.obj']})`);

    // The body picked again, with its material file: its own line, its scale remembered, red.
    const plainRed = await redPixelsAt(page, body);
    const material = 'newmtl paint\nKd 0.85 0.05 0.05\nKa 0 0 0\nmap_Kd paint.png\n';
    await page.setInputFiles('#meshFiles', [asFile('p_cart01x.obj', inCentimetres), asFile('p_cart01x.mtl', material)]);
    await page.waitForFunction(() => window.playground.meshReports.find((r) => r.file === 'p_cart01x.obj')?.notes.every((n) => !n.includes('drawn plain')), null, { timeout: 10000 });
    await waitFrames(page, 5);
    const again = await drawnExtent(page, body);
    const bodyLines = await page.evaluate(() => window.playground.meshReports.filter((r) => r.file === 'p_cart01x.obj').map((r) => [r.text, ...r.notes].join(' / ')));
    check(bodyLines.length === 1 && Math.abs(again[1] - 3.6) < 1e-3,
        `a file picked again takes its own line, drawn at the scale chosen for it (${again.map((c) => c.toFixed(3)).join(' \u00d7 ')} m; ${bodyLines.join(' || ')})`);
    const red = await redPixelsAt(page, body);
    check(plainRed < 20 && red > 100 && bodyLines[0]?.includes('p_cart01x.mtl names paint.png, which was not picked: drawn without it'),
        `with its material file picked, the body is drawn in its material's red (${plainRed} red pixels about it before, ${red} after), and the texture it lacks is named`);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'playground-meshes.png') });
}

async function main() {
    const options = parseArgs(process.argv.slice(2));
    const work = join(dirname(options.page), 'playground-test');
    mkdirSync(work, { recursive: true });
    if (options.screenshots) mkdirSync(options.screenshots, { recursive: true });
    const browser = await launchChromium();
    // The pictures for the README at a size people read; otherwise smaller, as the page draws
    // without a graphics card here and the other tests run beside it.
    const viewport = options.screenshots ? { width: 1280, height: 760 } : { width: 960, height: 600 };
    const page = await browser.newPage({ viewport, acceptDownloads: true });
    const pageUrl = pathToFileURL(options.page).href;
    const { errors: consoleErrors, requests } = guardPage(page, pageUrl);
    // Under the page's mutation run (scripts/mutate-page.sh) the mutant to play is named in the
    // environment, and the mutated page code reads it from the page's global.
    const mutant = process.env.__STRYKER_ACTIVE_MUTANT__;
    if (mutant !== undefined) await page.addInitScript((id) => { window.__stryker__ = { activeMutant: id }; }, mutant);
    const parts = {
        drive: async () => {
            await spawnFirstCar(page);
            await press(page, 'F7');
            if (options.screenshots) await page.screenshot({ path: join(options.screenshots, 'playground-menu.png') });
            await press(page, 'F7');
            await drive(page, options.screenshots);
        },
        broken: () => brokenFiles(page, work),
        reload: () => trapAndReload(page, work),
        sound: () => engineSound(page, work),
        workshop: () => workshop(page, work, options.screenshots),
        own: () => ownModels(page, work, options.screenshots),
        lift: () => helicopterLift(page),
        boat: () => boat(page, options.screenshots),
        keys: () => keyTables(page),
        pad: () => gamepad(page),
        enter: () => enterAndLeave(page),
        fibers: () => fiberStacks(page),
        parity: () => parity(page, options),
        newvehicle: () => newVehicle(page, work, options.screenshots),
        meshes: () => meshesAsExported(page, options.screenshots),
        session: () => sessionKept(page, work),
        unhindered: () => unhindered(page),
        save: () => saveByDownload(page),
        turn: () => turnTilted(page),
    };
    try {
        await page.goto(pageUrl);
        await installPixelHelpers(page);
        for (const picture of options.pictures) await menuPicture(page, picture);
        await page.waitForFunction(() => window.playground && window.playground.running, null, { timeout: 60000 });
        await page.click('#stage');
        await loadConfig(page, join(root, 'examples', 'vehicleconfig.json'));
        check((await text(page, 'source')) === 'vehicleconfig.json', 'the file input loads the example file');
        for (const part of PARTS) if (options.only.includes(part)) await parts[part]();
    } catch (error) {
        check(false, `the page could not be played: ${error.message}`);
        const shown = await page.evaluate(() => [document.getElementById('trapText').textContent,
            document.getElementById('log').textContent.split('\n').slice(-8).join('\n')]).catch(() => ['', '']);
        if (shown[0]) console.error(`test-playground: the page says the plug-in stopped: ${shown[0]}`);
        if (shown[1]) console.error(`test-playground: the page's log ends:\n${shown[1]}`);
    } finally {
        await browser.close();
    }
    check(consoleErrors.length === 0, `no console or page error${consoleErrors.length ? `: ${consoleErrors.slice(0, 3).join(' | ')}` : ''}`);
    check(requests.length === 0, `no request beyond the page${requests.length ? `: ${requests.slice(0, 3).join(', ')}` : ''}`);
    if (failures) {
        console.error(`test-playground: ${failures} check(s) failed`);
        process.exit(1);
    }
    console.log('test-playground: all checks passed');
}

await main();
