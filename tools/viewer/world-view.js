// One frame of the world in 3D, for every page that draws it (the replay viewer, a page showing
// a live world): the scene, the role shapes, attachment lines, the game camera's arrow, the
// vehicle the cameras follow and the cameras themselves. The world is drawn in its own axes,
// z up, metres; every entity stands at the world pose the frame gives it, so what a page shows
// is where the simulator put it, offsets and all. Frames come in the compact form of
// compact.mjs; what needs more than one frame (a timeline, paths, flashes) is the page's.
import * as THREE from 'three';
import { OrbitControls } from 'three/orbit';

// The fields of one entity in a frame (compact.mjs writes them in this order).
export const E = { handle: 0, kind: 1, role: 2, model: 3, pos: 4, rot: 7, vel: 10, visible: 13, parent: 14, offset: 15, attachRot: 18 };
export const pick = (item, at) => [item[at], item[at + 1], item[at + 2]];

const DEG = Math.PI / 180;
// Where the orbit camera starts, from the vehicle it orbits.
const ORBIT_HOME = new THREE.Vector3(-8, -10, 6);
// How near and far it may be zoomed (metres from the vehicle), how far down it may be turned
// (radians from straight above), and how high above the ground it stays.
const ORBIT_CLOSEST = 1.5;
const ORBIT_FARTHEST = 300;
const ORBIT_LOWEST = (80 * Math.PI) / 180;
const ORBIT_CLEARANCE = 0.3;

// Each role's look, from the one list of roles (standin/script/roles.json, which the pages
// carry): the stand-in has no model geometry, so each role takes a nominal shape and size,
// centred on its entity's position in the entity's own axes (x right, y forward, z up).
// Answers role name -> look, the colour as a number.
export function roleLooks(roles) {
    return Object.fromEntries(roles.map((r) => [r.role, { ...r.viewer, colour: parseInt(r.viewer.colour.slice(1), 16) }]));
}
// A role the list does not have (a log newer than the page's list): a plain red cube.
const UNLISTED = { shape: 'box', size: [0.4, 0.4, 0.4], colour: 0xd01010 };

// ---- shapes -----------------------------------------------------------------------------
function material(colour) {
    return new THREE.MeshLambertMaterial({ color: colour });
}
function box(x, y, z, colour) {
    return new THREE.Mesh(new THREE.BoxGeometry(x, y, z), material(colour));
}
// A cylinder along the given axis ('x', 'y' or 'z').
function cylinder(radius, length, axis, colour) {
    const g = new THREE.CylinderGeometry(radius, radius, length, 24);
    if (axis === 'x') g.rotateZ(Math.PI / 2);
    if (axis === 'z') g.rotateX(Math.PI / 2);
    return new THREE.Mesh(g, material(colour));
}
function figure(width, height, colour) {
    const g = new THREE.Group();
    const trunk = new THREE.Mesh(new THREE.CapsuleGeometry(width / 2, height - width * 1.6, 4, 12), material(colour));
    trunk.rotation.x = Math.PI / 2;
    trunk.position.z = -width * 0.4;
    const head = new THREE.Mesh(new THREE.SphereGeometry(width * 0.45, 16, 12), material(0xf0c8a0));
    head.position.z = height / 2 - width * 0.45;
    const nose = box(width * 0.2, width * 0.4, width * 0.2, 0x603020);  // which way it faces
    nose.position.set(0, width * 0.45, head.position.z);
    g.add(trunk, head, nose);
    return g;
}
// Blades lie across the axis they spin about; one tip is light, so the turn shows frame to
// frame.
function blades(span, chord, spinAxis, colour) {
    const g = new THREE.Group();
    const long = spinAxis === 'x' ? 1 : 0;  // the blade's length along x, or along y when x is the axle
    const size = [0.05, 0.05, 0.05];
    size[long] = span;
    size[3 - long - 'xyz'.indexOf(spinAxis)] = chord;
    const blade = box(...size, colour);
    const tipSize = size.map((v, i) => (i === long ? v * 0.18 : v * 1.05));
    const tip = box(...tipSize, 0xf4f4f4);
    tip.position.setComponent(long, span * 0.41);
    const hub = cylinder(chord * 0.9, 0.2, spinAxis, 0x333333);
    g.add(blade, tip, hub);
    return g;
}
// The shapes a role's look names, each made from the look's sizes (metres) and colour, and for
// a part that turns, the axis it turns about.
const SHAPES = {
    box: (look) => box(...look.size, look.colour),
    // A box with the front marked, so the heading reads.
    hull: (look) => {
        const g = new THREE.Group();
        const hull = box(...look.size, look.colour);
        const nose = box(1.2, 0.3, 0.5, 0x2c4a90);
        nose.position.y = look.size[1] / 2 + 0.1;
        g.add(hull, nose);
        return g;
    },
    wheel: (look, axle) => {
        const g = new THREE.Group();
        g.add(cylinder(look.size[0], look.size[1], axle, look.colour));
        // A spoke across the face shows the wheel turning.
        const size = [0.62, 0.62, 0.62];
        size['xyz'.indexOf(axle)] = 0.24;
        size[axle === 'z' ? 0 : 2] = 0.1;
        g.add(box(...size, 0xe8e8e8));
        return g;
    },
    // Blades turning about a level axis take the look's levelSize when it has one (a tail
    // rotor is smaller).
    blades: (look, axis) => blades(...(axis !== 'z' && look.levelSize ? look.levelSize : look.size), axis, look.colour),
    cylinder: (look) => cylinder(look.size[0], look.size[1], look.axis, look.colour),
    turret: (look) => {
        const g = new THREE.Group();
        g.add(box(...look.size, look.colour));
        const gun = cylinder(0.09, 2.2, 'y', 0x303820);
        gun.position.y = 1.1 + look.size[1] / 2;
        g.add(gun);
        return g;
    },
    lamp: (look) => new THREE.Mesh(new THREE.SphereGeometry(look.size[0], 16, 12),
        new THREE.MeshLambertMaterial({ color: look.colour, emissive: 0x806000 })),
    figure: (look) => figure(look.size[0], look.size[1], look.colour),
};

function setGhost(group, ghost) {
    if (group.userData.ghost === ghost) return;
    group.userData.ghost = ghost;
    group.traverse((o) => {
        if (!o.isMesh) return;
        o.material.transparent = ghost;
        o.material.opacity = ghost ? 0.18 : 1;
        o.material.depthWrite = !ghost;
        o.material.needsUpdate = true;
    });
}

// The log's rotation (degrees, x pitch, y roll, z yaw) is R = Rz·Rx·Ry: three's order 'ZXY'.
function applyPose(object, p, r) {
    object.position.set(p[0], p[1], p[2]);
    object.rotation.set(r[0] * DEG, r[1] * DEG, r[2] * DEG, 'ZXY');
}

// The game camera's rotation in a frame, in the same order.
function cameraRotation(frame) {
    return new THREE.Euler(frame.k[3] * DEG, frame.k[4] * DEG, frame.k[5] * DEG, 'ZXY');
}

// ---- legend -----------------------------------------------------------------------------
// The roles present (a set of names; every listed role when null) with their looks, and what
// the marks mean. A page that draws more than the world view (paths, flashes) names those
// marks in extraMarks.
export function writeLegend(element, roles, { title = '', present = null, extraMarks = [] } = {}) {
    const looks = roleLooks(roles);
    const hex = (c) => '#' + c.toString(16).padStart(6, '0');
    const rows = Object.entries(looks).filter(([role]) => !present || present.has(role))
        .map(([role, r]) => `<div><span class="swatch" style="background:${hex(r.colour)}"></span><b>${role}</b>: ${r.legend}${r.spin ? ', turning about the axis its attachment turns' : ''}</div>`);
    const marks = ['Thin lines join parts to what they ride on', ...extraMarks, 'the white arrow is the game camera'];
    element.innerHTML = `<details open><summary><b>${title.replace(/&/g, '&amp;').replace(/</g, '&lt;')}</b>: legend</summary>${rows.join('')}` +
        '<div class="note">Sizes are nominal (the simulator has no model geometry); each shape is centred where the log puts its entity, in its own axes. ' +
        `${marks.join('; ')}. ` +
        'Grid: 1 m (10 m further out); axes at the origin: x red, y green, z blue. Drag to orbit, wheel to zoom; hover for a part\'s role, model and handle.</div></details>';
}

// ---- the view ---------------------------------------------------------------------------
// The world drawn into container (which sizes it), with roles the list of roles.json. A
// wheel, rotor or propeller turns about spinAxisOf(handle) when that answers 'x', 'y' or 'z',
// else about its role's usual axis: a page with the whole session can tell which angle of
// each attachment changes, a live page cannot. A live page that must keep up with the game
// may draw without antialiasing and at fewer pixels than the screen has (setResolution: a
// fraction of the device's pixels). A page that has the author's own meshes answers
// meshOf(model) with one (an Object3D in the entity's axes, metres) for each model it has,
// and null for the rest, which keep their role's shape; after the meshes change, remake()
// draws every entity afresh at the next frame.
export function createWorldView(container, roles, { spinAxisOf, antialias = true, meshOf } = {}) {
    const looks = roleLooks(roles);

    // ---- scene --------------------------------------------------------------------------
    const renderer = new THREE.WebGLRenderer({ antialias, preserveDrawingBuffer: true });
    renderer.setPixelRatio(window.devicePixelRatio);
    container.appendChild(renderer.domElement);
    const scene = new THREE.Scene();
    scene.background = new THREE.Color(0xcfd8e3);
    const camera = new THREE.PerspectiveCamera(55, 1, 0.05, 5000);
    camera.up.set(0, 0, 1);
    camera.position.set(-8, -10, 6);
    const controls = new OrbitControls(camera, renderer.domElement);
    controls.target.set(0, 0, 0.5);
    scene.add(new THREE.HemisphereLight(0xffffff, 0x667766, 2.2));
    const sun = new THREE.DirectionalLight(0xffffff, 1.6);
    sun.position.set(30, -40, 80);
    scene.add(sun);

    // The ground, its metre grid (and a ten-metre one further out), the water and the axes.
    const ground = new THREE.Mesh(new THREE.PlaneGeometry(6000, 6000),
        // Drawn first and leaving no depth: the bottom of everything, so its grid always shows
        // (software renderers interpolate depth over a plane this size too coarsely).
        new THREE.MeshLambertMaterial({ color: 0xa9b79a, depthWrite: false }));
    ground.renderOrder = -1;
    scene.add(ground);
    // A square grid in the x-y plane, each line cut into short pieces: a line one of whose ends
    // lies behind the camera is dropped whole by some software renderers.
    function grid(size, step, colour, opacity) {
        const half = size / 2, piece = step * 5;
        const points = [];
        for (let k = -half; k <= half; k += step) {
            for (let a = -half; a < half; a += piece) {
                points.push(a, k, 0, a + piece, k, 0, k, a, 0, k, a + piece, 0);
            }
        }
        const geometry = new THREE.BufferGeometry();
        geometry.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
        const g = new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: colour, transparent: true, opacity, depthWrite: false }));
        g.userData.step = step;
        scene.add(g);
        return g;
    }
    const grids = [grid(120, 1, 0x3c4a3c, 0.6), grid(2000, 10, 0x223322, 0.75)];
    // The water: everywhere, or beyond a shore. The sea group stands on the surface with its
    // local +y pointing out over the water; with a shore its plane's near edge lies on the
    // shore's line, and a bank (the step from the ground up to the surface) and a waterline
    // show where the land ends.
    const SEA = 6000;
    const sea = new THREE.Group();
    // Drawn after the grids, which it tints: the bed's grid shows faintly through the water.
    const water = new THREE.Mesh(new THREE.PlaneGeometry(SEA, SEA),
        new THREE.MeshLambertMaterial({ color: 0x2a6fb0, transparent: true, opacity: 0.75, depthWrite: false }));
    water.renderOrder = 1;
    const bank = new THREE.Mesh(new THREE.PlaneGeometry(SEA, 1),
        new THREE.MeshLambertMaterial({ color: 0x8a7a58, side: THREE.DoubleSide }));
    bank.rotation.x = Math.PI / 2;
    // In short pieces, as the grid's lines are.
    const shorePoints = [];
    for (let a = -1000; a < 1000; a += 10) shorePoints.push(a, 0, 0.01, a + 10, 0, 0.01);
    const waterlineGeometry = new THREE.BufferGeometry();
    waterlineGeometry.setAttribute('position', new THREE.Float32BufferAttribute(shorePoints, 3));
    const waterline = new THREE.LineSegments(waterlineGeometry, new THREE.LineBasicMaterial({ color: 0xe8f0f8 }));
    sea.add(water, bank, waterline);
    scene.add(sea);
    // Places the sea for a frame's water height w (null: none), shore s (null: everywhere) and
    // ground height g, about the point c the view is centred on.
    function placeSea(w, s, g, c) {
        sea.visible = w !== null;
        if (w === null) return;
        const shore = s || null;
        bank.visible = waterline.visible = shore !== null;
        if (!shore) {
            sea.rotation.z = 0;
            sea.position.set(c.x, c.y, w);
            water.position.y = 0;
            return;
        }
        const [x, y, dx, dy] = shore;
        // Along the line, the point nearest c, so the drawn stretch of shore is about the view.
        const along = (c.x - x) * -dy + (c.y - y) * dx;
        sea.position.set(x - dy * along, y + dx * along, w);
        sea.rotation.z = Math.atan2(dy, dx) - Math.PI / 2;
        water.position.y = SEA / 2;
        const step = Math.max(w - g, 0.001);
        bank.scale.y = step;
        bank.position.z = -step / 2;
    }
    const axes = new THREE.AxesHelper(5);
    axes.position.z = 0.01;
    scene.add(axes);

    // ---- entities -----------------------------------------------------------------------
    const shown = new Map();  // handle -> { group, role, item }
    const entityRoot = new THREE.Group();
    scene.add(entityRoot);

    function makeEntity(handle, role, model) {
        const look = looks[role] || UNLISTED;
        const spin = (spinAxisOf && spinAxisOf(handle)) || look.spin;
        const mesh = meshOf ? meshOf(model) : null;
        const group = mesh || SHAPES[look.shape](look, spin);
        const g = group.isGroup ? group : new THREE.Group().add(group);
        g.userData.handle = handle;
        g.userData.spin = spin;
        g.userData.mesh = !!mesh;
        g.traverse((o) => {
            if (o.isMesh) {
                o.userData.handle = handle;
                o.userData.opacity = 1;
            }
        });
        entityRoot.add(g);
        return g;
    }

    // Thin lines from each attached entity to what it rides on.
    const MAX_LINKS = 512;
    const linkGeometry = new THREE.BufferGeometry();
    linkGeometry.setAttribute('position', new THREE.BufferAttribute(new Float32Array(MAX_LINKS * 6), 3));
    const links = new THREE.LineSegments(linkGeometry, new THREE.LineBasicMaterial({ color: 0x202020, transparent: true, opacity: 0.7, depthTest: false }));
    links.renderOrder = 2;
    links.frustumCulled = false;
    scene.add(links);

    // Where the game's camera stands and looks.
    const gameCamera = new THREE.ArrowHelper(new THREE.Vector3(0, 1, 0), new THREE.Vector3(), 2.5, 0xffffff, 0.6, 0.35);
    scene.add(gameCamera);

    // ---- one frame ----------------------------------------------------------------------
    let frame = null;  // the frame shown
    let strings = [];  // and the string table its ids index
    let focus = null;  // the vehicle the cameras follow: { handle, position, yaw, item }

    // Shows a frame (compact form, its ids indexing strings). Draws nothing: the page adds its
    // own marks, places the camera, renders.
    function showFrame(f, table) {
        frame = f;
        strings = table;
        const seen = new Set();
        const at = new Map();
        for (const item of f.e) {
            const h = item[E.handle];
            const role = strings[item[E.role]];
            const model = strings[item[E.model]];
            let entry = shown.get(h);
            if (entry && (entry.role !== role || entry.model !== model)) {
                entityRoot.remove(entry.group);
                entry = null;
            }
            if (!entry) {
                entry = { group: makeEntity(h, role, model), role, model };
                shown.set(h, entry);
            }
            entry.item = item;
            entry.group.visible = true;
            applyPose(entry.group, pick(item, E.pos), pick(item, E.rot));
            setGhost(entry.group, item[E.visible] === 0);
            seen.add(h);
            at.set(h, item);
        }
        for (const [h, entry] of shown) {
            if (!seen.has(h)) {
                entityRoot.remove(entry.group);
                shown.delete(h);
            }
        }
        // Attachment lines.
        const buffer = linkGeometry.attributes.position.array;
        let n = 0;
        for (const item of f.e) {
            const parent = at.get(item[E.parent]);
            if (!parent || n >= MAX_LINKS) continue;
            buffer.set([...pick(item, E.pos), ...pick(parent, E.pos)], n * 6);
            ++n;
        }
        linkGeometry.setDrawRange(0, n * 2);
        linkGeometry.attributes.position.needsUpdate = true;
        // The planes.
        ground.position.z = f.g;
        // The focus: the newest add-on vehicle, else the newest game vehicle, else the player (the
        // roles' focus ranks).
        let chosen = null;
        for (const item of f.e) {
            const role = strings[item[E.role]];
            const rank = looks[role]?.focus || 0;
            if (rank > 0 && (!chosen || rank > chosen.rank || (rank === chosen.rank && item[E.handle] > chosen.item[E.handle]))) chosen = { rank, item };
        }
        focus = chosen ? { handle: chosen.item[E.handle], position: new THREE.Vector3(...pick(chosen.item, E.pos)), yaw: chosen.item[E.rot + 2] * DEG, item: chosen.item } : null;
        for (const g of grids) {
            const c = focus ? focus.position : new THREE.Vector3();
            g.position.set(Math.round(c.x / (g.userData.step * 10)) * g.userData.step * 10, Math.round(c.y / (g.userData.step * 10)) * g.userData.step * 10, f.g);
        }
        ground.position.x = focus ? focus.position.x : 0;
        ground.position.y = focus ? focus.position.y : 0;
        placeSea(f.w, f.s, f.g, focus ? focus.position : new THREE.Vector3());
        gameCamera.position.set(f.k[0], f.k[1], f.k[2]);
        gameCamera.setDirection(new THREE.Vector3(0, 1, 0).applyEuler(cameraRotation(f)));
    }

    // ---- cameras ------------------------------------------------------------------------
    // mode: 'orbit' (the page's drag and wheel, centred on the focus), 'follow' (behind and
    // above it), 'game' (the game's camera of the frame shown) or 'free' (drag and wheel
    // only).
    function placeCamera(mode) {
        controls.enabled = mode === 'orbit' || mode === 'free';
        gameCamera.visible = mode !== 'game';
        if (!focus) return;
        // The orbit turns about the vehicle itself: a pan would leave its centre behind on the
        // road, and every later turn or zoom would be about that point instead.
        controls.enablePan = mode !== 'orbit';
        controls.minDistance = mode === 'orbit' ? ORBIT_CLOSEST : 0;
        controls.maxDistance = mode === 'orbit' ? ORBIT_FARTHEST : Infinity;
        controls.maxPolarAngle = mode === 'orbit' ? ORBIT_LOWEST : Math.PI;
        if (mode === 'orbit') {
            // The view keeps its angle and distance while its centre rides with the vehicle,
            // wherever it goes or is spawned again.
            const offset = camera.position.clone().sub(controls.target);
            controls.target.copy(focus.position);
            camera.position.copy(focus.position).add(offset);
            controls.update();
            // Above the ground, though the vehicle may stand below the centre's level.
            const lowest = (frame ? frame.g : 0) + ORBIT_CLEARANCE;
            if (camera.position.z < lowest) {
                camera.position.z = lowest;
                controls.update();
            }
        } else if (mode === 'follow') {
            const back = new THREE.Vector3(Math.sin(focus.yaw), -Math.cos(focus.yaw), 0).multiplyScalar(12);
            camera.position.copy(focus.position).add(back).add(new THREE.Vector3(0, 0, 5));
            camera.lookAt(focus.position);
        } else if (mode === 'game' && frame) {
            const r = cameraRotation(frame);
            camera.position.set(frame.k[0], frame.k[1], frame.k[2]);
            const ahead = new THREE.Vector3(0, 1, 0).applyEuler(r);
            camera.up.set(0, 0, 1).applyEuler(r);
            camera.lookAt(camera.position.clone().add(ahead));
            camera.up.set(0, 0, 1);
        }
    }
    // The orbit back at its first angle and distance around the focus (on switching to it).
    function orbitHome() {
        if (!focus) return;
        controls.target.copy(focus.position);
        camera.position.copy(focus.position).add(ORBIT_HOME);
    }

    // ---- hover --------------------------------------------------------------------------
    const raycaster = new THREE.Raycaster();
    const pointer = new THREE.Vector2();
    // An entity's role, model, handle, place and attachment, as a few lines of text ('' when
    // it is not shown).
    function describe(h) {
        const entry = shown.get(h);
        if (!entry) return '';
        const item = entry.item;
        const fmt = (v) => v.map((x) => x.toFixed(2)).join(', ');
        let text = `${entry.role} · ${strings[item[E.model]]} · handle ${h}\nat ${fmt(pick(item, E.pos))}`;
        if (item[E.parent]) text += `\non ${item[E.parent]} at offset ${fmt(pick(item, E.offset))}, turned ${fmt(pick(item, E.attachRot))}`;
        if (!item[E.visible]) text += '\nhidden';
        return text;
    }
    // The handle of the entity under a point of the page (client pixels), or null.
    function handleAt(clientX, clientY) {
        const rect = renderer.domElement.getBoundingClientRect();
        pointer.set(((clientX - rect.left) / rect.width) * 2 - 1, -((clientY - rect.top) / rect.height) * 2 + 1);
        raycaster.setFromCamera(pointer, camera);
        // A solid shape before a ghost: the hidden base vehicle encloses the body.
        const hits = raycaster.intersectObjects(entityRoot.children, true);
        const hit = hits.find((x) => !x.object.material.transparent) || hits[0];
        return hit ? hit.object.userData.handle : null;
    }

    // ---- what tests read: the scene as drawn, not the data it was drawn from ------------
    // An entity as drawn: its role and model, where its shape stands, its own axes in the
    // world, whether it is ghosted, the axis its shape turns about (a wheel's, a rotor's), and
    // where it is on the page (client pixels); null when it is not shown.
    function entity(handle) {
        const entry = shown.get(handle);
        if (!entry) return null;
        entry.group.updateMatrixWorld(true);
        const axis = (x, y, z) => new THREE.Vector3(x, y, z).transformDirection(entry.group.matrixWorld).toArray();
        const p = new THREE.Vector3().setFromMatrixPosition(entry.group.matrixWorld);
        const screen = p.clone().project(camera);
        const rect = renderer.domElement.getBoundingClientRect();
        return {
            role: entry.role,
            model: strings[entry.item[E.model]],
            mesh: entry.group.userData.mesh,
            position: p.toArray(),
            right: axis(1, 0, 0),
            forward: axis(0, 1, 0),
            up: axis(0, 0, 1),
            ghosted: !!entry.group.userData.ghost,
            spin: entry.group.userData.spin,
            screen: [rect.left + (screen.x + 1) / 2 * rect.width, rect.top + (1 - screen.y) / 2 * rect.height],
        };
    }

    // ---- drawing ------------------------------------------------------------------------
    function resize() {
        const w = container.clientWidth, h = container.clientHeight;
        renderer.setSize(w, h, false);
        renderer.domElement.style.width = w + 'px';
        renderer.domElement.style.height = h + 'px';
        camera.aspect = w / Math.max(1, h);
        camera.updateProjectionMatrix();
    }
    function setResolution(fraction) {
        renderer.setPixelRatio(window.devicePixelRatio * fraction);
        resize();
    }
    function render() {
        renderer.render(scene, camera);
    }

    return {
        scene,
        camera,
        renderer,
        controls,
        showFrame,
        placeCamera,
        orbitHome,
        get focus() {
            return focus;
        },
        describe,
        handleAt,
        entity,
        handles: () => [...shown.keys()],
        // The drawn object of an entity (null when it is not shown): a page's handles sit on it.
        objectOf: (handle) => shown.get(handle)?.group ?? null,
        remake() {
            for (const entry of shown.values()) entityRoot.remove(entry.group);
            shown.clear();
        },
        entityCount: () => [...shown.values()].filter((e) => e.group.visible && e.group.parent === entityRoot).length,
        linkCount: () => linkGeometry.drawRange.count / 2,
        resize,
        setResolution,
        render,
    };
}
