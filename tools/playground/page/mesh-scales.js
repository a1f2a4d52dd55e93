// The scale an author chose for a mesh file written in other units, by its name in lower case
// (a scale of 1 is not kept): the same file picked again, in this session or the next, is drawn
// as they chose. Kept in the browser's own storage where it lets the page have some.
const STORAGE_KEY = 'addon-vehicles-playground.mesh-scales';

function stored() {
    try {
        const value = JSON.parse(window.localStorage.getItem(STORAGE_KEY) || '{}');
        return Object.entries(value).filter(([, scale]) => Number.isFinite(scale) && scale > 0);
    } catch {
        return [];
    }
}

export const meshScales = new Map(stored());

export function scaleOf(fileName) {
    return meshScales.get(fileName.toLowerCase()) ?? 1;
}

export function chooseScale(fileName, scale) {
    if (scale === 1) meshScales.delete(fileName.toLowerCase());
    else meshScales.set(fileName.toLowerCase(), scale);
    try {
        window.localStorage.setItem(STORAGE_KEY, JSON.stringify(Object.fromEntries(meshScales)));
    } catch {
        // A page the browser gives no storage keeps them for the session only.
    }
}
