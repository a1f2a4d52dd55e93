#!/usr/bin/env node
// Opens playground.html from disk in headless Chromium (Debian's, offline) and plays it as an
// author would: the example file through the file input, F7 for the menu, the first car
// spawned and driven with W for two seconds; a broken file and its lines; a trap; Reload with
// an edited file. Then the port itself: a session script played in the page's module gives
// the world addon-sim gave for it, frame by frame. Throughout: no console error and no
// request beyond the page.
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
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
// The viewer's npm packages (tools/viewer/package.json) serve both pages.
const { chromium } = createRequire(join(here, '..', 'viewer', 'package.json'))('playwright-core');
const root = join(here, '..', '..');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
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

function parseArgs(argv) {
    const options = { screenshots: null, pictures: [] };
    const rest = [];
    for (let i = 0; i < argv.length; ++i) {
        if (['--session', '--world', '--screenshots'].includes(argv[i])) options[argv[i].slice(2)] = argv[++i];
        else if (argv[i] === '--picture') options.pictures.push(argv[++i]);
        else rest.push(argv[i]);
    }
    if (rest.length !== 1 || !options.session || !options.world) {
        console.error('usage: test-playground.mjs PAGE.html --session SCRIPT --world WORLD.jsonl [--picture MENU.svg]... [--screenshots DIR]');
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

// Picks a file as the author does, and waits for the fresh module's first frames.
async function loadConfig(page, path) {
    const before = await page.evaluate(() => window.playground.loads);
    await page.setInputFiles('#configFile', path);
    await waitForLoad(page, before);
}
async function waitForLoad(page, before) {
    await page.waitForFunction((n) => window.playground.loads > n && window.playground.running &&
        (window.playground.answer?.world.frame ?? 0) > 2, before, { timeout: 30000 });
}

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
    const before = await page.evaluate(() => window.playground.loads);
    await page.click('#reload');
    await waitForLoad(page, before);
    check(!(await hudTexts(page)).includes('ADDON VEHICLES'), 'Reload starts the plug-in afresh (its menu closed again)');

    // A file opened through the browser's file handle (the picker itself cannot be driven
    // headless, so it answers a handle onto the test's text): edited, then Reload reads it as
    // it is now.
    await page.evaluate((text) => {
        window.testConfigText = text;
        window.showOpenFilePicker = async () => [{ getFile: async () => new File([window.testConfigText], 'vehicleconfig.json') }];
    }, edited);
    let loads = await page.evaluate(() => window.playground.loads);
    await page.click('#configLabel');
    await waitForLoad(page, loads);
    await page.evaluate((text) => { window.testConfigText = text; }, edited.replace('"Edited Roadster"', '"Edited Twice"'));
    loads = await page.evaluate(() => window.playground.loads);
    await page.click('#reload');
    await waitForLoad(page, loads);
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
    const before = await page.evaluate(() => window.playground.loads);
    await page.setInputFiles('#soundFiles', ['idle', 'start', 'stop'].map((clip) => join(folder, `vintage${clip}.wav`)));
    await waitForLoad(page, before);
    await spawnFirstCar(page);
    await page.keyboard.down('KeyW');
    await waitFrames(page, 60);
    await page.keyboard.up('KeyW');
    const heard = await page.evaluate(() => ({ ...window.playground.heard }));
    check(heard.samples > 44100 && heard.peak > 0.05,
        `the car's engine is heard through Web Audio from the stand-in's mixer (${(heard.samples / 44100).toFixed(1)} s, peak ${heard.peak.toFixed(2)})`);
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

async function main() {
    const options = parseArgs(process.argv.slice(2));
    const work = join(dirname(options.page), 'playground-test');
    mkdirSync(work, { recursive: true });
    if (options.screenshots) mkdirSync(options.screenshots, { recursive: true });
    const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'] });
    // The pictures for the README at a size people read; otherwise smaller, as the page draws
    // without a graphics card here and the other tests run beside it.
    const viewport = options.screenshots ? { width: 1280, height: 760 } : { width: 960, height: 600 };
    const page = await browser.newPage({ viewport });
    const pageUrl = pathToFileURL(options.page).href;
    const consoleErrors = [];
    const requests = [];
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(e.message));
    page.on('request', (r) => { if (r.url() !== pageUrl && !r.url().startsWith('data:')) requests.push(r.url()); });
    try {
        await page.goto(pageUrl);
        await installPixelHelpers(page);
        for (const picture of options.pictures) await menuPicture(page, picture);
        await page.waitForFunction(() => window.playground && window.playground.running, null, { timeout: 60000 });
        await page.click('#stage');
        await loadConfig(page, join(root, 'examples', 'vehicleconfig.json'));
        check((await text(page, 'source')) === 'vehicleconfig.json', 'the file input loads the example file');
        await spawnFirstCar(page);
        await press(page, 'F7');
        if (options.screenshots) await page.screenshot({ path: join(options.screenshots, 'playground-menu.png') });
        await press(page, 'F7');
        await drive(page, options.screenshots);
        await brokenFiles(page, work);
        await trapAndReload(page, work);
        await engineSound(page, work);
        await parity(page, options);
    } catch (error) {
        check(false, `the page could not be played: ${error.message}`);
        const shown = await page.evaluate(() => [document.getElementById('trapText').textContent,
            document.getElementById('log').textContent.split('\n').slice(-8).join('\n')]).catch(() => ['', '']);
        if (shown[0]) console.error(`test-playground: the page says the plug-in stopped: ${shown[0]}`);
        if (shown[1]) console.error(`test-playground: the page's log ends:\n${shown[1]}`);
    } finally {
        await browser.close();
    }
    check(consoleErrors.length === 0, `no console error${consoleErrors.length ? `: ${consoleErrors.slice(0, 3).join(' | ')}` : ''}`);
    check(requests.length === 0, `no request beyond the page${requests.length ? `: ${requests.slice(0, 3).join(', ')}` : ''}`);
    if (failures) {
        console.error(`test-playground: ${failures} check(s) failed`);
        process.exit(1);
    }
    console.log('test-playground: all checks passed');
}

await main();
