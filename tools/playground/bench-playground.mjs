#!/usr/bin/env node
// Measures the playground page in headless Chromium: the module's time per frame playing a
// session script whole (the plug-in, the stand-in and the world log, as addon-sim does), and
// the page's frame rate while a car is driven (module, 3D view and HUD together), and an edit's
// time (a number typed into a part's field to the vehicle standing again). Prints one JSON
// object. Not a test: scripts/bench-playground.sh puts it beside the native figure.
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
    const step = async (key) => { await page.keyboard.press(key); await page.waitForTimeout(100); };
    await step('F7'); await step('Enter'); await step('Enter'); await step('Enter');
    await page.waitForTimeout(1500);
    await step('F7');
    await page.keyboard.down('KeyW');
    // Time for the view to settle on the pixels it can afford.
    await page.waitForTimeout(6000);
    const drive = await page.evaluate(() => new Promise((done) => {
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
    console.log(JSON.stringify({ session: best, drive, edit }));
} finally {
    await browser.close();
}
