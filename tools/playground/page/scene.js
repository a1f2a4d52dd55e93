// The 3D view: the viewer's own world view, drawing the author's meshes where they gave them,
// and the pace it keeps.
import { createWorldView } from '../../viewer/world-view.js';
import { interner } from '../../viewer/compact.mjs';
import { $ } from './dom.js';
import { meshOf } from './meshes.js';

const roles = JSON.parse($('roles').textContent);

// Without antialiasing: the page must keep pace with the game, and software WebGL (a machine
// without a graphics card) spends most of a frame on it.
export const view = createWorldView($('view'), roles, { antialias: false, meshOf });
// The names the world's lines give, each a number in the view's frames.
export const { strings, id: intern } = interner();

// The view gives up pixels while the page draws fewer than 55 frames a second, and takes them
// back once it has time to spare: the game's controls stay smooth on a slow machine, and the
// view is sharp wherever it can be.
export const pace = { since: null, draws: 0, resolution: 1, drawsPerSecond: 0 };
export function keepPace(time) {
    if (pace.since === null) pace.since = time;
    ++pace.draws;
    if (time - pace.since < 1000) return;
    pace.drawsPerSecond = (pace.draws * 1000) / (time - pace.since);
    pace.since = time;
    pace.draws = 0;
    let resolution = pace.resolution;
    if (pace.drawsPerSecond < 55) resolution = Math.max(0.4, resolution * 0.8);
    else if (pace.drawsPerSecond > 59 && resolution < 1) resolution = Math.min(1, resolution * 1.1);
    if (resolution !== pace.resolution) {
        pace.resolution = resolution;
        view.setResolution(resolution);
    }
}
