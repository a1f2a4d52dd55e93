// The author's session kept in the browser's own storage as they work, and offered back when
// the page opens again after a reload or a crash: the text as edited and as last saved, the
// file's name (and its handle, where the browser can keep one), the undo history, the part
// selected, the vehicle driven, the camera, and the bytes of the meshes and sounds picked.
// IndexedDB, as a page's other storage is too small for meshes.
import { $ } from './dom.js';
import { currentLoad, start } from './load.js';
import { readMeshes } from './meshes.js';
import { log } from './panel.js';
import { exampleConfig, workspace } from './workspace.js';
import { updateEditButtons } from './workshop/edits.js';
import { showPart } from './workshop/selection.js';

const DATABASE = 'addon-vehicles-playground';
const STORE = 'session';
const WORK = 'work';    // the text, its history and the rest: small, written on every change
const FILES = 'files';  // the meshes' and sounds' bytes: written only when another is picked
const LOOK_EVERY_MS = 100;
const EXAMPLE_NAME = 'vehicleconfig.json (the example)';
// What a mesh file may need beside it (a glTF's buffers and images): kept with the meshes.
const MESH_FILE = /\.(glb|gltf|obj|mtl|bin|png|jpe?g|webp|ktx2)$/i;

const meshFiles = new Map();  // file name -> { name, bytes }: every mesh file picked so far
let meshFilesVersion = 0;
let written = null;        // the work as last written
let filesWritten = null;   // the sound files and mesh files version as last written
let writing = null;        // the write under way
let broken = false;        // the browser refused once: said once, not tried again

function request(r) {
    return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
    });
}

let opened = null;
function database() {
    if (!opened) {
        const r = indexedDB.open(DATABASE, 1);
        r.onupgradeneeded = () => r.result.createObjectStore(STORE);
        opened = request(r);
        opened.catch(() => { opened = null; });
    }
    return opened;
}

async function transaction(mode, work) {
    const db = await database();
    const t = db.transaction(STORE, mode);
    const done = new Promise((resolve, reject) => {
        t.oncomplete = () => resolve();
        t.onerror = t.onabort = () => reject(t.error ?? new Error('the storage gave up the write'));
    });
    const answer = work(t.objectStore(STORE));
    await done;
    return answer;
}

// A handle the browser can keep (the File System Access API's); a stand-in object cannot be.
function keepableHandle(handle) {
    return typeof FileSystemFileHandle === 'function' && handle instanceof FileSystemFileHandle ? handle : null;
}

function workNow() {
    const selection = workspace.selection;
    return {
        text: workspace.text,
        savedText: workspace.savedText,
        name: workspace.name,
        shownAs: workspace.shownAs,
        handle: keepableHandle(workspace.handle),
        done: workspace.history.done.slice(),
        undone: workspace.history.undone.slice(),
        selection: { vehicle: selection.vehicle, key: selection.key, index: selection.index },
        drivenName: currentLoad()?.drivenName ?? null,
        cameraMode: $('cameraMode').value,
    };
}

function sameWork(a, b) {
    if (!a || !b) return false;
    const same = (x, y) => x.length === y.length && x.every((step, i) => step === y[i]);
    return a.text === b.text && a.savedText === b.savedText && a.name === b.name && a.shownAs === b.shownAs &&
        a.handle === b.handle && same(a.done, b.done) && same(a.undone, b.undone) && a.drivenName === b.drivenName &&
        a.cameraMode === b.cameraMode && a.selection.vehicle === b.selection.vehicle &&
        a.selection.key === b.selection.key && a.selection.index === b.selection.index;
}

const filesNow = () => ({ sounds: workspace.soundFiles, meshVersion: meshFilesVersion });
const sameFiles = (a, b) => a && b && a.sounds === b.sounds && a.meshVersion === b.meshVersion;

// Writes what changed since the last look, one write at a time.
function keep() {
    if (broken || writing) return;
    const work = workNow();
    const files = filesNow();
    const newFiles = !sameFiles(files, filesWritten);
    if (sameWork(work, written) && !newFiles) return;
    const record = { ...work, savedAt: Date.now() };
    writing = transaction('readwrite', (store) => {
        store.put(record, WORK);
        if (newFiles) store.put({ sounds: files.sounds, meshes: [...meshFiles.values()] }, FILES);
    }).then(() => {
        written = work;
        filesWritten = files;
    }).catch((error) => {
        broken = true;
        log(`playground: this browser does not keep your session (${error?.message ?? error}): save your work as you go`);
    }).finally(() => { writing = null; });
}

// For the tests: the session as it is now is the one kept.
export const sessionKept = () => !writing && sameWork(workNow(), written) && sameFiles(filesNow(), filesWritten);

// The mesh files picked, kept as bytes for the session in the order they were last picked (a
// later file of the same name replaces an earlier one, as it does in the view): read again in
// that order, the mesh that drew a model last draws it after a restore too (cafe_body.glb
// picked after cafe_body.obj).
export async function keepMeshFiles(files) {
    const read = await Promise.all(files.filter((f) => MESH_FILE.test(f.name))
        .map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) })));
    for (const file of read) {
        meshFiles.delete(file.name);
        meshFiles.set(file.name, file);
    }
    if (read.length) ++meshFilesVersion;
}

async function readKept() {
    const [work, files] = await transaction('readonly', (store) => Promise.all([request(store.get(WORK)), request(store.get(FILES))]));
    return work ? { work, files: files ?? { sounds: [], meshes: [] } } : null;
}

function drop() {
    return transaction('readwrite', (store) => store.clear());
}

// Only a session with the author's own work in it is offered: the example looked at and
// driven is what the page starts with anyway.
function hasWork({ work, files }) {
    return work.text !== exampleConfig || work.name !== EXAMPLE_NAME || work.done.length > 0 ||
        work.undone.length > 0 || files.sounds.length > 0 || files.meshes.length > 0;
}

// "14:02" in the author's own time; the day too when it was not today.
function when(savedAt) {
    const date = new Date(savedAt);
    const time = `${String(date.getHours()).padStart(2, '0')}:${String(date.getMinutes()).padStart(2, '0')}`;
    return date.toDateString() === new Date().toDateString() ? time : `${date.toLocaleDateString()} ${time}`;
}

function question({ work, files }) {
    const what = [work.shownAs + (work.text !== work.savedText ? ' with changes not saved' : '')];
    if (work.done.length) what.push(`${work.done.length} change(s) to undo`);
    if (files.meshes.length) what.push(`${files.meshes.length} mesh file(s)`);
    if (files.sounds.length) what.push(`${files.sounds.length} sound file(s)`);
    if (work.drivenName) what.push(`driving "${work.drivenName}"`);
    return `Restore your session from ${when(work.savedAt)}?\n\n${what.join(', ')}.\n\n` +
        'Cancel starts with the example and forgets this session.';
}

async function restore({ work, files }) {
    workspace.text = work.text;
    workspace.savedText = work.savedText;
    workspace.shownAs = work.shownAs;
    workspace.handle = work.handle ?? null;
    workspace.file = null;
    // A file picked through the input cannot be opened again by the page: until it is picked
    // again, Save downloads it.
    workspace.name = work.handle || work.name === EXAMPLE_NAME ? work.name : `${work.shownAs} (restored: Save downloads it)`;
    workspace.history.done.splice(0, Infinity, ...work.done);
    workspace.history.undone.splice(0, Infinity, ...work.undone);
    Object.assign(workspace.selection, { ...work.selection, handle: null });
    workspace.soundFiles = files.sounds;
    for (const file of files.meshes) meshFiles.set(file.name, file);
    if (files.meshes.length) await readMeshes(files.meshes.map((f) => new File([f.bytes], f.name)));
    if ([...$('cameraMode').options].some((o) => o.value === work.cameraMode)) $('cameraMode').value = work.cameraMode;
    updateEditButtons();
    showPart();
}

// The first load of the page: the session kept offered back, restored with its vehicle spawned
// again if the author takes it, else forgotten; then the session kept as the author works.
export async function resumeOrStart() {
    let kept = null;
    try {
        kept = typeof indexedDB === 'undefined' ? null : await readKept();
    } catch (error) {
        log(`playground: the session kept in this browser cannot be read (${error?.message ?? error})`);
    }
    if (kept && hasWork(kept) && window.confirm(question(kept))) {
        await restore(kept);
        await start(kept.work.drivenName ?? null);
        log(`playground: your session from ${when(kept.work.savedAt)} is restored` +
            (workspace.handle ? '' : workspace.name === EXAMPLE_NAME ? '' : `; Save downloads ${workspace.shownAs}, as the page cannot open the file picked before again (pick it again to read it from disk)`));
    } else {
        if (kept) await drop().catch(() => {});
        await start();
    }
    written = workNow();
    filesWritten = filesNow();
    if (typeof indexedDB === 'undefined') return;
    setInterval(keep, LOOK_EVERY_MS);
    // A last look as the page goes: the write it starts may still be done.
    window.addEventListener('pagehide', keep);
}
