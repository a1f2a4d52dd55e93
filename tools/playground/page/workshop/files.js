// The page's files and buttons: the configuration picked (and read again by Reload), the sound
// files and meshes, Save, Undo, Redo, Example and the camera's list.
import { $ } from '../dom.js';
import { currentLoad, meshesChanged, start } from '../load.js';
import { chooseMeshScale, readMeshes } from '../meshes.js';
import { showProblems } from '../panel.js';
import { view } from '../scene.js';
import { keepMeshFiles } from '../session-store.js';
import { exampleConfig, workspace } from '../workspace.js';
import { redo, undo, useFreshText } from './edits.js';
import { askNewVehicle } from './new-vehicle.js';
import { save } from './save.js';

// Whatever replaces the author's text asks first while it has changes not saved.
const mayReplace = (what, asking) => !workspace.unsaved ||
    window.confirm(`${what} replaces your text: the changes not saved are lost. ${asking}`);

// A handle kept from an earlier visit may read only once the browser allows it again.
async function mayRead(handle) {
    if (typeof handle.queryPermission !== 'function' || await handle.queryPermission({ mode: 'read' }) === 'granted') return;
    if (await handle.requestPermission({ mode: 'read' }) !== 'granted') throw new Error('The browser did not allow the page to read it.');
}

async function readPickedConfig() {
    if (!workspace.handle && !workspace.file) return true;
    try {
        if (workspace.handle) await mayRead(workspace.handle);
        const file = workspace.handle ? await workspace.handle.getFile() : workspace.file;
        useFreshText(await file.text());
        workspace.name = workspace.shownAs = file.name;
        return true;
    } catch (error) {
        showProblems(`${workspace.shownAs} cannot be read again`, [`${error.message} Pick the file again to load it as it is now.`]);
        return false;
    }
}

export function listenToFiles() {
    // Where the browser has it, the file is opened through a handle, so that Reload reads it
    // as it is now; elsewhere the label opens the input's own chooser.
    $('configLabel').addEventListener('click', async (event) => {
        if (typeof window.showOpenFilePicker !== 'function') return;
        event.preventDefault();
        let handle;
        try {
            [handle] = await window.showOpenFilePicker({ types: [{ description: 'vehicle configuration', accept: { 'application/json': ['.json'] } }] });
        } catch (error) {
            if (error.name !== 'AbortError') showProblems('The file could not be opened', [error.message]);
            return;
        }
        if (!mayReplace(`Opening ${handle.name ?? 'another file'}`, 'Open it?')) return;
        workspace.handle = handle;
        workspace.file = null;
        if (await readPickedConfig()) await start();
    });
    $('configFile').addEventListener('change', async (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (!file || !mayReplace(`Opening ${file.name}`, 'Open it?')) return;
        workspace.file = file;
        workspace.handle = null;
        if (await readPickedConfig()) await start();
    });
    $('soundFiles').addEventListener('change', async (event) => {
        workspace.soundFiles = await Promise.all([...event.target.files].map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) })));
        event.target.value = '';
        await start();
    });
    $('reload').addEventListener('click', async () => {
        if (workspace.unsaved && !window.confirm('Reload reads the file as it is on disk: the changes not saved are lost. Reload?')) return;
        if (await readPickedConfig()) await start();
    });
    // Meshes picked as files or as a folder of them.
    for (const input of [$('meshFiles'), $('meshFolder')]) {
        input.addEventListener('change', async () => {
            const files = [...input.files];
            input.value = '';
            await keepMeshFiles(files);
            await readMeshes(files);
            meshesChanged();
            view.remake();
        });
    }
    if (!('webkitdirectory' in document.createElement('input'))) $('meshFolderLabel').style.display = 'none';
    // A scale offered in the Models list for a mesh written in other units.
    $('models').addEventListener('click', (event) => {
        const button = event.target.closest('button[data-scale]');
        if (!button) return;
        chooseMeshScale(button.dataset.file, Number(button.dataset.scale));
        view.remake();
    });
    $('shallows').addEventListener('click', () => currentLoad()?.toShallows());
    $('save').addEventListener('click', save);
    $('new').addEventListener('click', askNewVehicle);
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('example').addEventListener('click', async () => {
        if (!mayReplace('The example', 'Go back to the example?')) return;
        workspace.file = workspace.handle = null;
        workspace.shownAs = 'vehicleconfig.json';
        workspace.name = 'vehicleconfig.json (the example)';
        useFreshText(exampleConfig);
        await start();
    });
    $('cameraMode').addEventListener('change', () => $('cameraMode').blur());
    for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => button.blur());
    window.addEventListener('resize', () => view.resize());
}
