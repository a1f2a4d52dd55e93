// The author's workspace: what outlives every load of the plug-in. The text as edited and as
// last read or saved, where it came from, the undo history, the sound files and meshes picked,
// and the part selected (a key and element of the entry, found again on each load's vehicle).
import { $ } from './dom.js';

export const exampleConfig = $('exampleConfig').textContent;

class Workspace {
    constructor(text) {
        this.text = text;
        this.savedText = text;   // the file as last read or saved
        this.name = 'vehicleconfig.json (the example)';
        this.shownAs = 'vehicleconfig.json';  // the name the checker's lines give the file
        // Where the configuration comes from, read again by Reload: a handle the browser lets
        // the page read whenever it likes (the File System Access API, which Chrome and Edge
        // have), or a file picked through the input, which Chrome refuses to read again once it
        // changed on disk.
        this.handle = null;
        this.file = null;
        this.history = { done: [], undone: [] };  // { before, after } texts
        this.soundFiles = [];    // [{ name, bytes }]
        this.meshes = new Map(); // model name, lower case -> the author's mesh for it
        this.meshReports = [];   // one line a file: what it draws, or why it cannot be read
        this.selection = { vehicle: null, key: null, index: null, handle: null };
        this.parsedFor = null;
        this.parsedValue = null;
    }

    get unsaved() {
        return this.text !== this.savedText;
    }

    // The text as JSON (null where it does not parse), read once per text.
    parsed() {
        if (this.parsedFor !== this.text) {
            this.parsedFor = this.text;
            try {
                this.parsedValue = JSON.parse(this.text);
            } catch {
                this.parsedValue = null;
            }
        }
        return this.parsedValue;
    }

    // The entry of the vehicle of this name, if the text has it as an object.
    entry(name) {
        const entry = name ? this.parsed()?.Config?.Vehicles?.[name] : null;
        return entry && typeof entry === 'object' ? entry : null;
    }
}

export const workspace = new Workspace(exampleConfig);
