// The side panel's log and the box of problems over the view: what the page says in words.
import { $ } from './dom.js';

const logLines = [];
export function log(text) {
    logLines.push(text);
    if (logLines.length > 300) logLines.splice(0, logLines.length - 300);
    const element = $('log');
    element.textContent = logLines.join('\n');
    element.scrollTop = element.scrollHeight;
}

export function clearLog() {
    logLines.length = 0;
}

// The lines under their title; sound lines (the files the sound folder lacks) apart from them,
// under a title of their own.
export function showProblems(title, lines, soundLines = []) {
    const box = $('problems');
    box.replaceChildren();
    if (lines.length === 0 && soundLines.length === 0) {
        box.classList.remove('shown');
        return;
    }
    const heading = document.createElement('div');
    heading.className = 'title';
    heading.textContent = title;
    // The findings stay until the next load, unless the author puts them away to see the view.
    const close = document.createElement('button');
    close.className = 'close';
    close.id = 'problemsClose';
    close.title = 'hide these lines until the next load';
    close.textContent = '\u00d7';
    close.addEventListener('click', () => box.classList.remove('shown'));
    heading.prepend(close);
    const section = (lineList, className) => lineList.map((line) => {
        const div = document.createElement('div');
        div.className = className;
        div.textContent = line;
        return div;
    });
    if (lines.length) box.append(heading, ...section(lines, 'finding'));
    if (soundLines.length) {
        const soundHeading = document.createElement('div');
        soundHeading.className = 'title';
        soundHeading.id = 'soundsTitle';
        soundHeading.textContent = 'The sound folder:';
        if (!lines.length) soundHeading.prepend(close);
        box.append(soundHeading, ...section(soundLines, 'finding sound'));
    }
    box.classList.add('shown');
}
