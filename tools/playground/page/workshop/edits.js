// Edits: a number written into the author's text where it stands, tried at once in a fresh load
// with the same vehicle spawned again; undo and redo of the text.
import { $ } from '../dom.js';
import { currentLoad, start } from '../load.js';
import { log, showProblems } from '../panel.js';
import { workspace } from '../workspace.js';
import { writeNumbers } from './numbers.js';
import { deselect, showPart } from './selection.js';

export const edits = { count: 0, lastMs: 0, busy: false, lastTurn: null };
const history = workspace.history;

export function updateEditButtons() {
    $('undo').disabled = history.done.length === 0;
    $('redo').disabled = history.undone.length === 0;
    $('save').textContent = workspace.unsaved ? 'Save*' : 'Save';
}

export async function applyEdit(changes, how) {
    let text;
    try {
        text = writeNumbers(workspace.text, changes);
    } catch (error) {
        showProblems('The number could not be written', [error.message]);
        return;
    }
    history.done.push({ before: workspace.text, after: text });
    history.undone.length = 0;
    log(`playground: ${how} ${changes.map((c) => `${c.path.slice(3).map((p) => (typeof p === 'number' ? `[${p}]` : `.${p}`)).join('').slice(1)} = ${c.spelling ?? c.value}`).join(', ')}`);
    await useText(text);
}

// An edit of more than numbers (a vehicle added), with the vehicle to stand after it; Undo
// stands again the vehicle driven before it.
export async function applyTextEdit(text, what, respawnName) {
    const drivenBefore = currentLoad()?.drivenName ?? null;
    history.done.push({ before: workspace.text, after: text, drivenBefore, drivenAfter: respawnName });
    history.undone.length = 0;
    log(`playground: ${what}`);
    await useText(text, respawnName);
}

// One load at a time: an edit made while the last one still loads waits its turn.
let loading = Promise.resolve();
// Without a name given, the vehicle driven stands again.
export function useText(text, respawnName = undefined) {
    workspace.text = text;
    updateEditButtons();
    loading = loading.then(async () => {
        const t0 = performance.now();
        edits.busy = true;
        await start(respawnName !== undefined ? respawnName : currentLoad()?.drivenName ?? null);
        edits.busy = false;
        edits.count += 1;
        edits.lastMs = performance.now() - t0;
        showPart();
    });
    return loading;
}

// A file read afresh (picked, read again, the example): nothing edited, nothing to undo.
export function useFreshText(text) {
    workspace.text = workspace.savedText = text;
    history.done.length = history.undone.length = 0;
    updateEditButtons();
    deselect();
}

export async function undo() {
    const step = history.done.pop();
    if (!step) return;
    history.undone.push(step);
    await useText(step.before, step.drivenBefore);
}

export async function redo() {
    const step = history.undone.pop();
    if (!step) return;
    history.done.push(step);
    await useText(step.after, step.drivenAfter);
}
