// Numbers in the author's text as the author spells them: read from the text's own bytes, and a
// typed number written as typed ("-1.10" stays "-1.10"), where the editor's own writing would
// give the shortest spelling of the value ("-1.1").
import { applyEdits, findNodeAtLocation, modify, parseTree } from 'jsonc-parser';

// A number as JSON writes one: no "+", no leading zeros, no bare "." at either end, no lone "e".
const JSON_NUMBER = /^-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?$/;

// The typed text as a number the file can hold, or null (blank, "1.", ".5", "1e", out of range).
export function typedNumber(typed) {
    const text = typed.trim();
    if (!JSON_NUMBER.test(text)) return null;
    const value = Number(text);
    return Number.isFinite(value) ? { text, value } : null;
}

// The spellings of the numbers at these paths in the text (null where no number stands).
export function spellings(text, paths) {
    const root = parseTree(text);
    return paths.map((path) => {
        const node = root ? findNodeAtLocation(root, path) : undefined;
        return node && node.type === 'number' ? text.slice(node.offset, node.offset + node.length) : null;
    });
}

// The text with each change written: a change that carries its spelling replaces the number's
// own bytes with it; one without (a handle's drag) is written as the editor writes a number.
export function writeNumbers(text, changes) {
    let out = text;
    for (const { path, value, spelling } of changes) {
        const node = spelling !== undefined ? findNodeAtLocation(parseTree(out), path) : undefined;
        if (node && node.type === 'number') out = out.slice(0, node.offset) + spelling + out.slice(node.offset + node.length);
        else out = applyEdits(out, modify(out, path, spelling !== undefined ? Number(spelling) : value, {}));
    }
    return out;
}
