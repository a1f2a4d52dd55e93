// What a mesh file says of itself, read before a loader is handed it: a loader given a file cut
// short or written wrong answers in its own terms ("Invalid typed array length: 324") or draws
// what it could make of it; the author is told instead where the file goes wrong.

// 1220 as "1 220", as the figures an author reads elsewhere on the page.
export function grouped(n) {
    return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
}

const GLB_MAGIC = 0x46546c67;  // "glTF"
const CHUNK_JSON = 0x4e4f534a;
const CHUNK_BIN = 0x004e4942;

// A binary glTF: its header's length and each chunk's length against the bytes there are, its
// first chunk JSON, and its binary chunk as long as the buffer it holds. Throws the reason.
export function checkGlb(buffer) {
    const have = buffer.byteLength;
    if (have < 12) throw new Error(`ends early: ${grouped(have)} bytes, shorter than the 12 of a binary glTF's header`);
    const data = new DataView(buffer);
    if (data.getUint32(0, true) !== GLB_MAGIC) throw new Error('not a binary glTF: it does not begin with "glTF"');
    const version = data.getUint32(4, true);
    if (version !== 2) throw new Error(`a binary glTF of version ${version}; only version 2 is read`);
    const length = data.getUint32(8, true);
    if (have < length) throw new Error(`ends early: ${grouped(have)} bytes of ${grouped(length)}`);
    const chunks = [];
    for (let at = 12; at < length;) {
        if (at + 8 > length) throw new Error(`ends early: a chunk's header at byte ${grouped(at)} runs past its length of ${grouped(length)}`);
        const end = at + 8 + data.getUint32(at, true);
        if (end > have) throw new Error(`ends early: ${grouped(have)} bytes of ${grouped(end)}`);
        if (end > length) throw new Error(`its chunks run past the length its header gives (${grouped(end)} bytes of ${grouped(length)})`);
        chunks.push({ type: data.getUint32(at + 4, true), start: at + 8, end });
        at = end;
    }
    if (chunks.length === 0 || chunks[0].type !== CHUNK_JSON) throw new Error('its first chunk is not its JSON');
    let json;
    try {
        json = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, chunks[0].start, chunks[0].end - chunks[0].start)));
    } catch (error) {
        throw new Error(`its JSON chunk is not JSON: ${error.message}`);
    }
    // The buffer with no uri is the file's own binary chunk.
    const own = (json.buffers || []).find((b) => b && b.uri === undefined);
    if (own) {
        const bin = chunks.find((c) => c.type === CHUNK_BIN);
        if (!bin) throw new Error('its buffer has no binary chunk');
        if (bin.end - bin.start < own.byteLength) throw new Error(`its binary chunk ends early: ${grouped(bin.end - bin.start)} bytes of ${grouped(own.byteLength)}`);
    }
    return json;
}

// Every keyword of the OBJ format: a line that begins with none of them is not OBJ.
const OBJ_KEYWORDS = new Set(['v', 'vt', 'vn', 'vp', 'f', 'fo', 'l', 'p', 'o', 'g', 's', 'mg', 'usemtl', 'mtllib', 'usemap', 'maplib',
    'cstype', 'deg', 'bmat', 'step', 'curv', 'curv2', 'surf', 'parm', 'trim', 'hole', 'scrv', 'sp', 'end', 'con', 'lod',
    'c_interp', 'd_interp', 'trace_obj', 'ctech', 'stech', 'shadow_obj', 'bevel']);
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const INDEX = /^[+-]?\d+$/;
// How many numbers each kind of point takes (a vertex may carry w, or a colour), and its name.
const POINTS = { v: [3, 7, 'vertex'], vt: [1, 3, 'texture coordinate'], vn: [3, 3, 'normal'] };

// An OBJ's text: numbers where numbers belong, each face's indices among the points before it.
// Answers its vertex count and the material files it names; throws the reason.
export function checkObj(text) {
    const counts = { v: 0, vt: 0, vn: 0 };
    const materialFiles = [];
    const lines = text.split(/\r?\n/);
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i].trim();
        if (line === '' || line.startsWith('#')) continue;
        const words = line.split(/\s+/);
        const [keyword, ...rest] = words;
        const at = `line ${grouped(i + 1)}`;
        if (POINTS[keyword]) {
            const [least, most, name] = POINTS[keyword];
            if (rest.length < least || rest.length > most || !rest.every((w) => NUMBER.test(w))) throw new Error(`${at} is not a ${name}`);
            ++counts[keyword];
        } else if (keyword === 'f') {
            if (rest.length < 3) throw new Error(`${at} is not a face: a face has three corners or more`);
            for (const corner of rest) {
                const parts = corner.split('/');
                const ok = parts.length <= 3 && INDEX.test(parts[0]) && (parts.length < 2 || parts[1] === '' || INDEX.test(parts[1])) &&
                    (parts.length < 3 || INDEX.test(parts[2]));
                if (!ok) throw new Error(`${at} is not a face`);
                [['v', 'vertex', 'vertices'], ['vt', 'texture coordinate', 'texture coordinates'], ['vn', 'normal', 'normals']].forEach(([kind, one, many], k) => {
                    if (parts[k] === undefined || parts[k] === '') return;
                    const index = Number(parts[k]);
                    const have = counts[kind];
                    if (index === 0 || Math.abs(index) > have) {
                        throw new Error(`${at} names ${one} ${index}, and ${have === 0 ? `no ${many} come` : `only ${grouped(have)} ${have === 1 ? `${one} comes` : `${many} come`}`} before it`);
                    }
                });
            }
        } else if (keyword === 'mtllib') {
            if (rest.length) materialFiles.push(line.slice(keyword.length).trim());
        } else if (!OBJ_KEYWORDS.has(keyword)) {
            throw new Error(`${at} is not OBJ (it begins "${keyword.slice(0, 20)}")`);
        }
    }
    return { vertices: counts.v, materialFiles };
}
