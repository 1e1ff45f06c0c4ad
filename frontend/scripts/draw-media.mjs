// Draws the two pictures of the app: the view container's mask icon (media/qap.svg) and the
// extension's picture (media/icon.png), a pair of amber binoculars on a dark ground, which is also
// the desktop's icon of the application at every size the icon theme asks for
// (desktop/data/icons/<size>.png). The PNGs are rasterised here with 4x4 supersampling so that
// they need no drawing tool; run it again after changing a shape: `npm run draw-media`.
import { mkdirSync, writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const media = join(here, '..', 'static', 'media');
const desktopIcons = join(here, '..', '..', 'desktop', 'data', 'icons');
// The hicolor theme's sizes that desktops and software centres look for.
const iconSizes = [16, 22, 24, 32, 48, 64, 128, 256, 512];

const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#ffffff" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">
  <circle cx="6.5" cy="16" r="4"/>
  <circle cx="17.5" cy="16" r="4"/>
  <path d="M3.2 14 L5 5.6 A1.6 1.6 0 0 1 6.6 4.3 H7.9 A1.6 1.6 0 0 1 9.5 5.9 V12.6"/>
  <path d="M20.8 14 L19 5.6 A1.6 1.6 0 0 0 17.4 4.3 H16.1 A1.6 1.6 0 0 0 14.5 5.9 V12.6"/>
  <path d="M9.5 9 H14.5"/>
  <path d="M10.5 16 H13.5"/>
</svg>
`;
writeFileSync(join(media, 'qap.svg'), svg);

// Shapes are inside-tests on one point; layers paint in order, later over earlier.
const circle = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
const roundRect = (x0, y0, w, h, r) => (x, y) => {
  if (x < x0 || y < y0 || x > x0 + w || y > y0 + h) return false;
  const dx = Math.max(x0 + r - x, 0, x - (x0 + w - r));
  const dy = Math.max(y0 + r - y, 0, y - (y0 + h - r));
  return dx * dx + dy * dy <= r * r;
};
const quad = (pts) => (x, y) => {
  // Convex polygon, points in clockwise order.
  for (let i = 0; i < pts.length; i++) {
    const [ax, ay] = pts[i];
    const [bx, by] = pts[(i + 1) % pts.length];
    if ((bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0) return false;
  }
  return true;
};

const amber = [240, 166, 36, 255];
const amberDark = [176, 110, 14, 255];
const glass = [32, 40, 52, 255];
const shine = [120, 150, 190, 255];

const layers = [
  [roundRect(8, 8, 240, 240, 44), [31, 31, 31, 255]],
  // barrels, wider at the lens end
  [quad([[40, 150], [62, 62], [112, 62], [122, 150]]), amber],
  [quad([[134, 150], [144, 62], [194, 62], [216, 150]]), amber],
  [roundRect(64, 44, 46, 30, 8), amberDark],
  [roundRect(146, 44, 46, 30, 8), amberDark],
  // bridge and hinge
  [roundRect(104, 96, 48, 26, 6), amberDark],
  [circle(128, 109, 15), amber],
  // lenses
  [circle(82, 168, 54), amber],
  [circle(174, 168, 54), amber],
  [circle(82, 168, 38), glass],
  [circle(174, 168, 38), glass],
  [circle(68, 154, 11), shine],
  [circle(160, 154, 11), shine],
];

// The shapes are laid out on a 256-pixel square and scaled to `size`.
const design = 256;
const samples = 4;

function rasterise(size) {
  const scale = design / size;
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) * scale;
          const y = (py + (sy + 0.5) / samples) * scale;
          let colour = [0, 0, 0, 0];
          for (const [inside, c] of layers) if (inside(x, y)) colour = c;
          for (let k = 0; k < 4; k++) sum[k] += colour[k];
        }
      }
      const at = (py * size + px) * 4;
      for (let k = 0; k < 4; k++) rgba[at + k] = Math.round(sum[k] / (samples * samples));
    }
  }
  return rgba;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buffer) => {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
};
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

writeFileSync(join(media, 'icon.png'), png(design, rasterise(design)));
mkdirSync(desktopIcons, { recursive: true });
for (const size of iconSizes) writeFileSync(join(desktopIcons, `${size}.png`), png(size, rasterise(size)));
