// The compact form of a world log's frames that the 3D pages draw: strings (roles, models,
// controls) once in a table, each entity as one array (the fields in world-view.js's E). No
// imports, so the same conversion runs in node (make-viewer.mjs, a whole log at once) and in a
// browser (a page drawing a live world, one line at a time).

// Millimetres and hundredths of a degree are finer than anything a vehicle author reads,
// and keep a long session's page a few megabytes.
const mm = (v) => Math.round(v * 1000) / 1000;
const centi = (v) => Math.round(v * 100) / 100;

// A string table and its interning function: id(s) is s's index in strings, added on first
// sight.
export function interner() {
    const strings = [];
    const index = new Map();
    const id = (s) => {
        if (!index.has(s)) {
            index.set(s, strings.length);
            strings.push(s);
        }
        return index.get(s);
    };
    return { strings, id };
}

// One parsed world-log line (what addon-sim --world writes per frame) in the compact form:
// f frame, t tick, c controls held, k the game camera (position, rotation), g ground height,
// w water height or null, s the water's shore or null (a point of its line and the unit
// direction out over the water: [x, y, dx, dy]; null: water everywhere), e entities,
// x explosions. Throws on a line without a frame number
// or an entity list; the caller knows where the line came from.
export function compactFrame(worldLine, id) {
    const f = worldLine;
    if (!f || !Array.isArray(f.entities) || typeof f.frame !== 'number') {
        throw new Error('a world line needs "frame" and "entities"');
    }
    const cam = f.camera || { position: [0, 0, 0], rotation: [0, 0, 0] };
    return {
        f: f.frame,
        t: f.tick,
        c: (f.controls || []).map(id),
        k: [...cam.position.map(mm), ...cam.rotation.map(centi)],
        g: typeof f.ground === 'number' ? mm(f.ground) : 0,
        w: typeof f.water === 'number' ? mm(f.water) : null,
        s: f.shore && typeof f.water === 'number' ? [...f.shore.at.map(mm), ...f.shore.toward] : null,
        e: f.entities.map((e) => {
            const item = [
                e.handle,
                id(e.kind),
                id(e.role || e.kind),
                id(e.model),
                ...e.position.map(mm),
                ...e.rotation.map(centi),
                ...e.velocity.map(mm),
                e.visible ? 1 : 0,
                e.attachedTo,
            ];
            if (e.attachedTo) item.push(...e.offset.map(mm), ...e.attachRotation.map(centi));
            return item;
        }),
        x: (f.explosions || []).map((x) => [x.kind, ...x.at.map(mm)]),
    };
}
