import { $ } from './dom.js';

// The HUD as the stand-in laid it out (pictures/HudLayout.h): texts placed, aligned, wrapped and
// sized, sprites as their textures' looks, in pixels of the screen the plug-in was told of. The
// page knows none of the game's layout rules; it paints the shapes, scaled to its size, as the
// pictures' SVG paints them.
const css = ([r, g, b, a]) => `rgba(${r},${g},${b},${a})`;
function paintShape(context, paint) {
    if (paint.rect) {
        const [x, y, w, h] = paint.rect;
        if (paint.outline) {
            context.strokeStyle = css(paint.outline);
            context.lineWidth = paint.width;
            context.strokeRect(x + paint.width / 2, y + paint.width / 2, w - paint.width, h - paint.width);
        } else if (paint.stops) {
            const gradient = paint.along === 'x' ? context.createLinearGradient(x, y, x + w, y)
                : context.createLinearGradient(x, y, x, y + h);
            for (const [at, colour] of paint.stops) gradient.addColorStop(at, css(colour));
            context.fillStyle = gradient;
            context.fillRect(x, y, w, h);
        } else {
            context.fillStyle = css(paint.fill);
            context.fillRect(x, y, w, h);
        }
        return;
    }
    context.beginPath();
    paint.points.forEach(([x, y], i) => (i ? context.lineTo(x, y) : context.moveTo(x, y)));
    if (paint.closed) context.closePath();
    if (paint.fill) {
        context.fillStyle = css(paint.fill);
        context.fill();
    }
    if (paint.stroke) {
        context.strokeStyle = css(paint.stroke);
        context.lineWidth = paint.width;
        context.lineJoin = context.lineCap = 'round';
        context.stroke();
    }
}
export function paintHud(context, layout, width, height) {
    context.save();
    context.scale(width / layout.width, height / layout.height);
    for (const item of layout.items) {
        if (item.sprite !== undefined) {
            context.save();
            if (item.rotation) {
                const [x, y, w, h] = item.rect;
                context.translate(x + w / 2, y + h / 2);
                context.rotate((item.rotation * Math.PI) / 180);
                context.translate(-(x + w / 2), -(y + h / 2));
            }
            for (const paint of item.paints) paintShape(context, paint);
            context.restore();
        } else {
            context.font = `${item.size}px ${item.font}`;
            context.textAlign = { start: 'left', middle: 'center', end: 'right' }[item.anchor];
            context.textBaseline = 'alphabetic';
            context.fillStyle = css(item.rgba);
            context.fillText(item.text, item.x, item.baseline);
        }
    }
    context.restore();
}
const hud = $('hud');
const hudContext = hud.getContext('2d');
export function drawHud(answer) {
    const width = hud.clientWidth, height = hud.clientHeight;
    if (hud.width !== width || hud.height !== height) {
        hud.width = width;
        hud.height = height;
    }
    hudContext.clearRect(0, 0, width, height);
    if (answer && answer.hud) paintHud(hudContext, answer.hud, width, height);
}
