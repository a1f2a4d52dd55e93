// The author's meshes: read from the files picked, each drawn in place of the role shapes of
// every entity of the model it is named after, and the Models list that says what each is.
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { MTLLoader } from 'three/examples/jsm/loaders/MTLLoader.js';
import { OBJLoader } from 'three/examples/jsm/loaders/OBJLoader.js';
import { $ } from './dom.js';
import { checkGlb, checkObj, grouped } from './mesh-check.js';
import { chooseScale, scaleOf } from './mesh-scales.js';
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

// A file a mesh names by a path is looked for among those picked by its name alone.
const baseName = (path) => decodeURIComponent(path.split(/[\\/]/).pop());

// Every file picked, in any batch, by name: a .bin, .mtl or texture picked after the mesh that
// names it is found when the mesh is read again.
const picked = new Map();
// What each model's mesh file made, by model name in lower case, in the order first picked: a
// file picked again (or another file for the same model) takes its own line's place.
const records = new Map();

// The picked files' URLs, made for a loader that asks for them by their relative paths; nothing
// is fetched. A file not picked is the author's to mend, and is named before the loader asks.
function pickedUrls(manager) {
    const urls = [];
    manager.setURLModifier((url) => {
        if (url.startsWith('data:') || url.startsWith('blob:')) return url;
        const other = picked.get(baseName(url));
        if (!other) throw new Error(`it needs ${baseName(url)}, which was not picked with it`);
        const blobUrl = URL.createObjectURL(other);
        urls.push(blobUrl);
        return blobUrl;
    });
    return urls;
}

async function readGltf(file, record) {
    const bytes = await file.arrayBuffer();
    let json;
    if (file.name.toLowerCase().endsWith('.glb')) {
        json = checkGlb(bytes);
    } else {
        try {
            json = JSON.parse(new TextDecoder().decode(bytes));
        } catch (error) {
            throw new Error(`not JSON: ${error.message}`);
        }
    }
    for (const item of [...(json.buffers || []), ...(json.images || [])]) {
        if (!item?.uri || item.uri.startsWith('data:')) continue;
        const name = baseName(item.uri);
        const other = picked.get(name);
        if (!other) {
            record.waitsFor.push(name);
            throw new Error(`it needs ${item.uri}, which was not picked with it`);
        }
        if (json.buffers?.includes(item) && other.size < item.byteLength) {
            record.waitsFor.push(name);
            throw new Error(`${name} ends early: ${grouped(other.size)} bytes of ${grouped(item.byteLength)}`);
        }
    }
    const manager = new THREE.LoadingManager();
    const urls = pickedUrls(manager);
    try {
        const gltf = await new GLTFLoader(manager).parseAsync(bytes, '');
        let vertices = 0;
        gltf.scene.traverse((o) => { if (o.isMesh && o.geometry.attributes.position) vertices += o.geometry.attributes.position.count; });
        return { object: gltf.scene, vertices };
    } finally {
        for (const url of urls) URL.revokeObjectURL(url);
    }
}

// The keys of a material file whose value ends with a texture's file name, as three's material
// loader reads them.
const TEXTURE_KEYS = new Set(['map_kd', 'map_ks', 'map_ke', 'norm', 'map_bump', 'bump', 'disp', 'map_d']);

// A material file's materials; a texture it names that was not picked is left out, and named.
async function readMtl(file, record) {
    const lines = (await file.text()).split(/\r?\n/).filter((line) => {
        const words = line.trim().split(/\s+/);
        if (!TEXTURE_KEYS.has(words[0].toLowerCase()) || words.length < 2) return true;
        const texture = baseName(words[words.length - 1]);
        if (picked.has(texture)) return true;
        record.notes.push(`${file.name} names ${texture}, which was not picked: drawn without it`);
        record.waitsFor.push(texture);
        return false;
    });
    const manager = new THREE.LoadingManager();
    const urls = pickedUrls(manager);
    // The textures load after the mesh is made; their URLs are let go once all have come.
    manager.onLoad = () => { for (const url of urls.splice(0)) URL.revokeObjectURL(url); };
    const materials = new MTLLoader(manager).parse(lines.join('\n'), '');
    materials.preload();
    return materials;
}

async function readObj(file, record) {
    const text = await file.text();
    const { vertices, materialFiles } = checkObj(text);
    const loader = new OBJLoader();
    let materials = null;
    for (const path of materialFiles) {
        const name = baseName(path);
        const mtl = picked.get(name);
        if (!mtl) {
            record.notes.push(`${file.name} names ${name}, which was not picked: drawn plain`);
            record.waitsFor.push(name);
        } else if (!materials) {
            materials = await readMtl(mtl, record);
        }
    }
    if (materials) loader.setMaterials(materials);
    return { object: loader.parse(text), vertices };
}

// A part of a vehicle is this size across at most and at least; a mesh outside was most likely
// written in other units.
const LARGEST = 50;
const SMALLEST = 0.05;
const SCALES_DOWN = [['centimetres', 0.01], ['millimetres', 0.001], ['inches', 0.0254]];
const SCALES_UP = [['', 100], ['', 1000], ['', 1 / 0.0254]];

function applyScale(record, scale) {
    record.scale = scale;
    record.scaler.scale.setScalar(scale);
    workspace.meshes.get(record.model)?.updateMatrixWorld(true);
}

async function readOne(file) {
    const format = meshFormat(file.name);
    const shownModel = file.name.slice(0, file.name.lastIndexOf('.'));
    const record = { file: file.name, model: shownModel.toLowerCase(), shownModel, format, ok: false, notes: [], waitsFor: [] };
    try {
        const { object, vertices } = format === 'OBJ' ? await readObj(file, record) : await readGltf(file, record);
        let meshes = 0;
        object.traverse((o) => { if (o.isMesh) ++meshes; });
        if (meshes === 0 || vertices === 0) throw new Error('it holds no mesh');
        object.rotation.x = Math.PI / 2;  // y up to z up
        const scaler = new THREE.Group().add(object);
        const template = new THREE.Group().add(scaler);
        template.updateMatrixWorld(true);
        record.size = new THREE.Box3().setFromObject(template).getSize(new THREE.Vector3()).toArray();
        Object.assign(record, { ok: true, vertices, scaler });
        workspace.meshes.set(record.model, template);
        applyScale(record, scaleOf(file.name));
        for (const note of record.notes) log(`playground: ${note}`);
    } catch (error) {
        workspace.meshes.delete(record.model);
        record.reason = error && error.message ? error.message : String(error);
        log(`playground: ${file.name}: cannot be read as ${format}: ${record.reason}`);
    }
    records.set(record.model, record);
}

// Reads the files picked into the workspace's meshes, each with its line in the Models list,
// which keeps the lines of earlier batches. A mesh read before that waited for a file of this
// batch (its .bin, its .mtl, a texture) is read again.
export async function readMeshes(files) {
    for (const file of files) picked.set(file.name, file);
    const brought = new Set(files.map((f) => f.name));
    const toRead = files.filter((f) => meshFormat(f.name));
    for (const record of records.values()) {
        if (record.waitsFor.some((name) => brought.has(name)) && !toRead.some((f) => f.name === record.file) && picked.has(record.file)) {
            toRead.push(picked.get(record.file));
        }
    }
    for (const file of toRead) await readOne(file);
    showMeshReports();
}

// The scale the author chose for a file's mesh: drawn so from the next frame (once the view
// remakes its entities), and remembered for the file.
export function chooseMeshScale(fileName, scale) {
    chooseScale(fileName, scale);
    const record = [...records.values()].find((r) => r.file === fileName && r.ok);
    if (record) applyScale(record, scale);
    showMeshReports();
}

const metres = (n) => String(Number(n.toPrecision(3)));

function scaleOffer(record) {
    const across = Math.max(...record.size);
    const large = across > LARGEST;
    const small = across < SMALLEST;
    if (!large && !small && record.scale === 1) return null;
    const line = document.createElement('div');
    line.className = 'scale';
    const chosen = record.scale === 1 ? '' : ` (drawn \u00d7${Number(record.scale.toPrecision(4))})`;
    line.append(large || small
        ? `${metres(across)} m across as written${chosen}, ${large ? 'larger' : 'smaller'} than a vehicle's part: if it was written in other units, draw it in `
        : `${metres(across)} m across as written${chosen}: draw it in `);
    const choices = [...(large ? SCALES_DOWN : small ? SCALES_UP : []), ['metres', 1]];
    for (const [unit, scale] of choices) {
        const button = document.createElement('button');
        button.textContent = `${unit ? `${unit} ` : ''}\u00d7${Number(scale.toPrecision(4))}`;
        button.dataset.file = record.file;
        button.dataset.scale = String(scale);
        button.disabled = scale === record.scale;
        if (button.disabled) button.className = 'chosen';
        line.append(button, ' ');
    }
    return line;
}

// The Models list as the text names models now: each mesh picked with its vertex count, its size
// in metres as drawn, and every vehicle and key it is drawn for; or why it cannot be read.
export function showMeshReports() {
    workspace.meshReports.length = 0;
    if (records.size === 0) return;
    const models = modelNames();
    const box = $('models');
    box.replaceChildren();
    for (const record of records.values()) {
        const div = document.createElement('div');
        div.className = record.ok ? 'mesh' : 'mesh bad';
        let text;
        if (record.ok) {
            const uses = models.get(record.model);
            const size = record.size.map((c) => metres(c * record.scale)).join(' \u00d7 ');
            text = `${record.file}: ${grouped(record.vertices)} vertices, ${size} m, ` +
                (uses ? `drawn for ${uses.join(', ')}` : `no model of ${workspace.shownAs} is named ${record.shownModel}: drawn for nothing`);
        } else {
            text = `${record.file}: cannot be read as ${record.format}: ${record.reason}`;
        }
        div.append(text);
        for (const note of record.ok ? record.notes : []) {
            const line = document.createElement('div');
            line.className = 'note';
            line.textContent = note;
            div.append(line);
        }
        const offer = record.ok ? scaleOffer(record) : null;
        if (offer) div.append(offer);
        box.append(div);
        workspace.meshReports.push({ ok: record.ok, file: record.file, text, notes: record.ok ? [...record.notes] : [] });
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
