// Saving: the text as edited, every byte but the numbers changed the author's own.
import { log, showProblems } from '../panel.js';
import { workspace } from '../workspace.js';
import { updateEditButtons } from './edits.js';

// The text as edited: every byte but the numbers changed is the author's. Through the file's
// handle where the browser gave one, else as a download of the same name.
export async function save() {
    const text = workspace.text;
    if (workspace.handle && typeof workspace.handle.createWritable === 'function') {
        try {
            // A handle kept from an earlier visit writes only once the browser allows it again.
            const handle = workspace.handle;
            if (typeof handle.requestPermission === 'function' && await handle.requestPermission({ mode: 'readwrite' }) !== 'granted') {
                throw new Error('The browser did not allow the page to write it.');
            }
            const writable = await handle.createWritable();
            await writable.write(text);
            await writable.close();
            workspace.savedText = text;
            updateEditButtons();
            log(`playground: saved ${workspace.shownAs}`);
            return;
        } catch (error) {
            showProblems(`${workspace.shownAs} could not be written`, [`${error.message} It is downloaded instead.`]);
        }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = workspace.shownAs;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    workspace.savedText = text;
    updateEditButtons();
    log(`playground: ${workspace.shownAs} downloaded`);
}

