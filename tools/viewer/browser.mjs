// The one way the pages' tests and the playground's benchmark drive headless Chromium:
// which Chromium (Debian's, offline; CHROMIUM names another), the flags it starts with, where
// playwright and the other npm packages come from (this folder's node_modules, which serve
// both pages), and the guards every page runs under: no console error, no page error and no
// request beyond the page itself.
import { createRequire } from 'node:module';

// The viewer's npm packages (tools/viewer/package.json), for scripts in other folders.
export const requireViewer = createRequire(import.meta.url);
const { chromium } = requireViewer('playwright-core');

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// WebGL drawn by SwiftShader, as there is no graphics card here; sound without a click; none
// of the browser's own traffic (updates, sync, QUIC probes), so a request seen is the page's.
export const CHROMIUM_FLAGS = [
    '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--disable-quic',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Each launch has a fresh profile folder of its own, removed at close.
export async function launchChromium() {
    try {
        return await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
    } catch (error) {
        throw new Error(`cannot start ${CHROMIUM}: ${error.message}`);
    }
}

// guardPage(page, pageUrl, report): watches the page for console errors, uncaught errors and
// requests for anything but the page's own file (data: and blob: URLs are its own memory: a
// download, a mesh's buffers). Each is handed to report(message) as it happens and kept in
// the answer, { errors, requests }, for a check at the end.
export function guardPage(page, pageUrl, report = () => {}) {
    const seen = { errors: [], requests: [] };
    const note = (list, message) => {
        list.push(message);
        report(message);
    };
    page.on('console', (m) => { if (m.type() === 'error') note(seen.errors, `console error: ${m.text()}`); });
    page.on('pageerror', (e) => note(seen.errors, `page error: ${e.message}`));
    page.on('request', (r) => {
        if (r.url() !== pageUrl && !/^(data|blob):/.test(r.url())) note(seen.requests, `the page asked for ${r.url()}`);
    });
    return seen;
}
