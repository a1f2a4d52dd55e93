// What the stand-in's mixer made of each frame's voices, played on the page's speakers.
import { workspace } from './workspace.js';

let audio = null;
let audioTime = 0;
export const heard = { samples: 0, peak: 0 };  // what went out to the speakers so far

// Browsers start sound only after the player did something on the page.
export function resumeAudio() {
    if (workspace.soundFiles.length === 0) return;
    if (!audio) audio = new AudioContext();
    if (audio.state === 'suspended') audio.resume();
}

// The frame's samples, queued to play without gaps.
export function playFrameAudio(m) {
    const length = m._playground_audio_length();
    if (!audio || audio.state !== 'running' || length === 0) return;
    const rate = m._playground_mix_rate();
    const at = m._playground_audio() >> 2;
    const samples = m.HEAPF32.subarray(at, at + length);
    const buffer = audio.createBuffer(1, length, rate);
    buffer.copyToChannel(samples, 0);
    heard.samples += length;
    for (const v of samples) heard.peak = Math.max(heard.peak, Math.abs(v));
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    audioTime = Math.max(audioTime, audio.currentTime + 0.05);
    source.start(audioTime);
    audioTime += length / rate;
}
