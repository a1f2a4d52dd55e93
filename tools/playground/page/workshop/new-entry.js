// A new vehicle's entry written into the author's text: every key its type requires, at the end
// of "Vehicles", laid out as the file around it. Text in, text out: the page's own state stays
// with the dialog that asks for it.
import { findNodeAtLocation, parseTree } from 'jsonc-parser';
import schema from '../../../../schema/vehicleconfig.schema.json';

// The keys a type cannot do without, as the checker's key table writes them into the schema.
function requiredKeys(type) {
    const rule = schema.$defs.vehicle.allOf.find((r) => r.if?.properties?.type?.const === type);
    return rule ? { required: rule.then.required, properties: rule.then.properties } : { required: ['type'], properties: {} };
}

// A value for a required key the example lacks, by what the schema says it holds.
function plainValue(property) {
    const ref = property.$ref ?? '';
    if (ref.endsWith('/number')) return '0.0';
    if (ref.endsWith('/point')) return '{ "x": 0.0, "y": 0.0, "z": 0.0 }';
    if (ref.endsWith('/pose')) return '{ "x": 0.0, "y": 0.0, "z": 0.0, "rx": 0.0, "ry": 0.0, "rz": 0.0 }';
    if (property.type === 'array') return `[${Array(property.minItems ?? 0).fill('0.0').join(', ')}]`;
    if (property.type === 'boolean') return 'false';
    return '""';
}

// The entry's keys and their values' text. The sizes, models and sounds are those of the
// example's first vehicle of the type: its models are game models (the checker holds the
// example to the game's model list), its offsets fit those models and it spawns and drives, and
// its optional parts (wheels, lights, exhausts) give the author something to place. A required
// key the example lacks gets a plain value of its kind. The values keep the example's spelling
// ("0.0"); only their line breaks are laid out afresh.
function templateOf(type, exampleConfig) {
    const root = parseTree(exampleConfig);
    const vehicles = root ? findNodeAtLocation(root, ['Config', 'Vehicles']) : undefined;
    const example = vehicles?.children?.find((p) => findNodeAtLocation(p.children[1], ['type'])?.value === type);
    const keys = [];
    for (const property of example?.children[1].children ?? []) {
        const [key, value] = property.children;
        const lineStart = exampleConfig.lastIndexOf('\n', key.offset) + 1;
        keys.push({ key: key.value, text: exampleConfig.slice(value.offset, value.offset + value.length), indent: key.offset - lineStart });
    }
    const { required, properties } = requiredKeys(type);
    for (const key of required) {
        if (!keys.some((k) => k.key === key)) keys.push({ key, text: key === 'type' ? JSON.stringify(type) : plainValue(properties[key] ?? {}), indent: 0 });
    }
    return keys;
}

// How the file lays itself out: its line end, one step of indentation, and where the entries
// of "Vehicles" stand.
function layoutOf(text, vehicles) {
    const eol = text.includes('\r\n') ? '\r\n' : '\n';
    const indentOf = (offset) => {
        const lineStart = text.lastIndexOf('\n', offset - 1) + 1;
        const before = text.slice(lineStart, offset);
        return /^[ \t]*$/.test(before) ? before : null;
    };
    const leading = text.split('\n').map((l) => /^[ \t]+/.exec(l)?.[0]).filter(Boolean);
    const tabs = leading.filter((w) => w.startsWith('\t')).length > leading.length / 2;
    const spaces = leading.filter((w) => !w.includes('\t')).map((w) => w.length);
    const step = tabs ? '\t' : ' '.repeat(spaces.length ? Math.min(...spaces) : 2);
    const last = vehicles.children?.at(-1);
    const vehiclesKey = vehicles.parent.children[0];
    const keyIndent = (last && indentOf(last.offset)) ?? `${indentOf(vehiclesKey.offset) ?? ''}${step}`;
    // The space about a key's colon, as the file's last entry writes it.
    const sample = last?.children[1].children?.[0] ?? last;
    const colon = sample ? text.slice(sample.children[0].offset + sample.children[0].length, sample.children[1].offset) : ': ';
    // A file written on one line (no line break among its entries, or none at all while it has
    // no entry) gets its new entry the same way.
    const oneLine = !(last ? text.slice(vehicles.offset, vehicles.offset + vehicles.length) : text).includes('\n');
    return { eol, step, keyIndent, colon: colon.includes('\n') ? ': ' : colon, oneLine, outerIndent: indentOf(vehiclesKey.offset) ?? '' };
}

// The keys in the order the file's last entry keeps them; keys it lacks stay after the key the
// example writes before them.
function inFileOrder(keys, neighbour) {
    const order = neighbour?.type === 'object' ? neighbour.children.map((p) => p.children[0].value) : [];
    const out = keys.filter((k) => order.includes(k.key)).sort((a, b) => order.indexOf(a.key) - order.indexOf(b.key));
    keys.forEach((k, i) => {
        if (order.includes(k.key)) return;
        const after = i > 0 ? out.indexOf(keys[i - 1]) : -1;
        out.splice(after + 1, 0, k);
    });
    return out;
}

// The text with the new entry written at the end of "Vehicles", or a reason it cannot be.
export function withNewVehicle(text, name, type, exampleConfig) {
    const root = parseTree(text);
    const vehicles = root ? findNodeAtLocation(root, ['Config', 'Vehicles']) : undefined;
    if (!vehicles || vehicles.type !== 'object') return { problem: 'the file has no "Config" \u2192 "Vehicles" object to add a vehicle to' };
    const layout = layoutOf(text, vehicles);
    const last = vehicles.children?.at(-1);
    const keys = inFileOrder(templateOf(type, exampleConfig), last?.children[1]);
    let entry;
    // One line: spaced as the file spaces its colons (none at all in a file written compact).
    const compact = layout.colon === ':';
    const comma = compact ? ',' : ', ';
    if (layout.oneLine) {
        const value = (k) => (compact ? JSON.stringify(JSON.parse(k.text)) : k.text.replace(/\s*\n\s*/g, ' '));
        entry = `${JSON.stringify(name)}${layout.colon}{${keys.map((k) => `${JSON.stringify(k.key)}${layout.colon}${value(k)}`).join(comma)}}`;
    } else {
        const inner = layout.keyIndent + layout.step;
        // A value over several lines: each line's depth under its key (the example steps by two
        // spaces), in the file's steps.
        const relaid = (k) => k.text.split('\n').map((line, i) => {
            if (i === 0) return line;
            const depth = Math.max(0, Math.round(((/^ */.exec(line)[0].length) - k.indent) / 2));
            return inner + layout.step.repeat(depth) + line.trimStart();
        }).join(layout.eol);
        const lines = keys.map((k) => `${inner}${JSON.stringify(k.key)}${layout.colon}${relaid(k)}`);
        entry = `${JSON.stringify(name)}${layout.colon}{${layout.eol}${lines.join(`,${layout.eol}`)}${layout.eol}${layout.keyIndent}}`;
    }
    if (last) {
        const end = last.offset + last.length;
        const gap = layout.oneLine ? '' : `${layout.eol}${layout.keyIndent}`;
        return { text: `${text.slice(0, end)}${layout.oneLine ? comma : ','}${gap}${entry}${text.slice(end)}` };
    }
    const open = vehicles.offset + 1;
    const close = vehicles.offset + vehicles.length - 1;
    const body = layout.oneLine ? entry : `${layout.eol}${layout.keyIndent}${entry}${layout.eol}${layout.outerIndent}`;
    return { text: `${text.slice(0, open)}${body}${text.slice(close)}` };
}
