// Reads the 8-bit RGB/RGBA PNGs that Chromium's screenshots are, far enough to tell a drawn frame from
// a blank one: no colour management, no interlacing, no palettes.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// { width, height, channels, pixels } with the rows unfiltered; throws on a PNG of another kind.
export function decodePng(buffer) {
    if (!buffer.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('ascii', offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
                throw new Error(`PNG kind not read here (depth ${depth}, colour ${colour}, interlace ${interlace})`);
            channels = colour === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? row[i - channels] : 0;
            const b = up ? up[i] : 0;
            const c = up && i >= channels ? up[i - channels] : 0;
            let v = src[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) throw new Error(`PNG row ${y}: unknown filter ${filter}`);
            row[i] = v & 0xff;
        }
    }
    return { width, height, channels, pixels };
}

// How much a picture shows: the number of distinct colours (to 4 bits a channel), the spread of the
// luminance and the share of the most common colour, over the whole picture or a rectangle of it.
export function pictureStats(image, rect = null) {
    const { width, height, channels, pixels } = image;
    const x0 = rect ? Math.max(0, Math.floor(rect.x)) : 0;
    const y0 = rect ? Math.max(0, Math.floor(rect.y)) : 0;
    const x1 = rect ? Math.min(width, Math.floor(rect.x + rect.width)) : width;
    const y1 = rect ? Math.min(height, Math.floor(rect.y + rect.height)) : height;
    const counts = new Map();
    let sum = 0, sumSquares = 0, n = 0;
    for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
            const i = (y * width + x) * channels;
            const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
            counts.set(key, (counts.get(key) || 0) + 1);
            const lum = 0.299 * r + 0.587 * g + 0.114 * b;
            sum += lum;
            sumSquares += lum * lum;
            ++n;
        }
    }
    const mean = n ? sum / n : 0;
    const spread = n ? Math.sqrt(Math.max(0, sumSquares / n - mean * mean)) : 0;
    let most = 0;
    for (const c of counts.values()) most = Math.max(most, c);
    return { colours: counts.size, meanLuminance: mean, spread, dominantShare: n ? most / n : 1 };
}

// The mean colour { r, g, b } of a rectangle.
export function meanColour(image, rect) {
    const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
    const x1 = Math.min(image.width, Math.floor(rect.x + rect.width));
    const y1 = Math.min(image.height, Math.floor(rect.y + rect.height));
    const sum = [0, 0, 0];
    let n = 0;
    for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x, ++n)
            for (let k = 0; k < 3; ++k) sum[k] += image.pixels[(y * image.width + x) * image.channels + k];
    return n ? { r: sum[0] / n, g: sum[1] / n, b: sum[2] / n } : { r: 0, g: 0, b: 0 };
}

// The mean absolute difference per channel between the same rectangle of two pictures of one size.
export function meanDifference(a, b, rect) {
    const x0 = Math.floor(rect.x), y0 = Math.floor(rect.y);
    const x1 = Math.min(a.width, Math.floor(rect.x + rect.width));
    const y1 = Math.min(a.height, Math.floor(rect.y + rect.height));
    let total = 0, n = 0;
    for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x)
            for (let k = 0; k < 3; ++k) {
                total += Math.abs(a.pixels[(y * a.width + x) * a.channels + k] -
                                  b.pixels[(y * b.width + x) * b.channels + k]);
                ++n;
            }
    return n ? total / n : 0;
}
