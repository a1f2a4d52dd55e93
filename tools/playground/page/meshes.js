// The author's meshes: read from the files picked, each drawn in place of the role shapes of
// every entity of the model it is named after.
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { OBJLoader } from 'three/examples/jsm/loaders/OBJLoader.js';
import { $ } from './dom.js';
import { log } from './panel.js';
import { workspace } from './workspace.js';

// A mesh file is named after the model it shows (cafe_body.glb draws every entity of model
// "cafe_body", and declares it one of the author's own props), in metres. glTF is y up and so is an OBJ written by the common editors; the
// world is z up: the mesh is turned a quarter about x, so that what the editor had forward
// (its -z, the editor's +y) is the entity's forward (+y).
export function meshOf(model) {
    const template = model ? workspace.meshes.get(model.toLowerCase()) : null;
    if (!template) return null;
    const copy = template.clone(true);
    // Each entity its own materials: the view ghosts an entity by changing them.
    copy.traverse((o) => {
        if (o.isMesh) o.material = Array.isArray(o.material) ? o.material.map((x) => x.clone()) : o.material.clone();
    });
    return copy;
}

function meshFormat(name) {
    const ext = name.toLowerCase().split('.').pop();
    return ext === 'glb' || ext === 'gltf' ? 'glTF' : ext === 'obj' ? 'OBJ' : null;
}

// A .gltf names its buffers and images by relative paths: each must be among the files
// picked with it, or inside the file itself; nothing is fetched.
async function loadMesh(file, others) {
    const format = meshFormat(file.name);
    if (format === 'OBJ') return new OBJLoader().parse(await file.text());
    const manager = new THREE.LoadingManager();
    const urls = [];
    manager.setURLModifier((url) => {
        if (url.startsWith('data:') || url.startsWith('blob:')) return url;
        const name = decodeURIComponent(url.split(/[\\/]/).pop());
        const other = others.get(name);
        if (!other) throw new Error(`it needs ${name}, which was not picked with it`);
        const blobUrl = URL.createObjectURL(other);
        urls.push(blobUrl);
        return blobUrl;
    });
    const bytes = await file.arrayBuffer();
    if (file.name.toLowerCase().endsWith('.gltf')) {
        // Named before the loader asks: a missing .bin is the author's to mend, not a request.
        let json;
        try {
            json = JSON.parse(new TextDecoder().decode(bytes));
        } catch (error) {
            throw new Error(`not JSON: ${error.message}`);
        }
        for (const item of [...(json.buffers || []), ...(json.images || [])]) {
            if (item.uri && !item.uri.startsWith('data:') && !others.has(decodeURIComponent(item.uri.split('/').pop()))) {
                throw new Error(`it needs ${item.uri}, which was not picked with it`);
            }
        }
    }
    try {
        const gltf = await new GLTFLoader(manager).parseAsync(bytes, '');
        return gltf.scene;
    } finally {
        for (const url of urls) URL.revokeObjectURL(url);
    }
}

// Reads the files picked into the workspace's meshes, with a line each for the Models list.
export async function readMeshes(files) {
    const others = new Map(files.map((f) => [f.name, f]));
    const models = modelNames();
    workspace.meshReports.length = 0;
    for (const file of files) {
        const format = meshFormat(file.name);
        if (!format) continue;
        const model = file.name.slice(0, file.name.lastIndexOf('.'));
        try {
            const object = await loadMesh(file, others);
            let vertices = 0;
            object.traverse((o) => { if (o.isMesh && o.geometry.attributes.position) vertices += o.geometry.attributes.position.count; });
            if (vertices === 0) throw new Error('it holds no mesh');
            object.rotation.x = Math.PI / 2;  // y up to z up
            const template = new THREE.Group().add(object);
            template.updateMatrixWorld(true);
            workspace.meshes.set(model.toLowerCase(), template);
            const uses = models.get(model.toLowerCase());
            const named = uses ? uses.slice(0, 2).join(', ') + (uses.length > 2 ? ` and ${uses.length - 2} more` : '') : '';
            workspace.meshReports.push({ ok: true, text: `${file.name}: ${vertices} vertices, ${uses ? `drawn for ${named}` : `no model of ${workspace.shownAs} is named ${model}`}` });
        } catch (error) {
            workspace.meshes.delete(model.toLowerCase());
            const text = `${file.name}: cannot be read as ${format}: ${error && error.message ? error.message : error}`;
            workspace.meshReports.push({ ok: false, text });
            log(`playground: ${text}`);
        }
    }
    showMeshReports();
}

function showMeshReports() {
    if (workspace.meshReports.length === 0) return;
    const box = $('models');
    box.replaceChildren();
    for (const report of workspace.meshReports) {
        const div = document.createElement('div');
        div.className = report.ok ? 'mesh' : 'mesh bad';
        div.textContent = report.text;
        box.append(div);
    }
}

// The file's model names, lower case, each with the vehicles and keys that name it.
function modelNames() {
    const names = new Map();
    const vehicles = workspace.parsed()?.Config?.Vehicles;
    if (!vehicles || typeof vehicles !== 'object') return names;
    for (const [vehicle, entry] of Object.entries(vehicles)) {
        if (!entry || typeof entry !== 'object') continue;
        for (const [key, value] of Object.entries(entry)) {
            if (/Model$/.test(key) && typeof value === 'string') {
                const at = value.toLowerCase();
                if (!names.has(at)) names.set(at, []);
                names.get(at).push(`${vehicle} (${key})`);
            }
        }
    }
    return names;
}

