// Just enough PNG reading for the browser's screenshots: 8-bit RGB or RGBA, not interlaced.
import {inflateSync} from 'node:zlib';

export class PNG {
  constructor(width, height, channels, pixels) {
    Object.assign(this, {width, height, channels, pixels});
  }

  static decode(buffer) {
    const bytes = Buffer.from(buffer);
    let at = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (at < bytes.length) {
      const length = bytes.readUInt32BE(at);
      const type = bytes.toString('ascii', at + 4, at + 8);
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
        channels = {2: 3, 6: 4}[body[9]];
        if (!channels) throw new Error(`PNG colour type ${body[9]} is not read here`);
      } else if (type === 'IDAT') {
        data.push(body);
      }
      at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let x = 0; x < stride; ++x) {
        const a = x >= channels ? pixels[y * stride + x - channels] : 0;
        const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
        const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
        pixels[y * stride + x] = (line[x] + predictor) & 0xff;
      }
    }
    return new PNG(width, height, channels, pixels);
  }

  // [r, g, b] of the pixel nearest to (x, y).
  at(x, y) {
    const px = Math.min(this.width - 1, Math.max(0, Math.round(x)));
    const py = Math.min(this.height - 1, Math.max(0, Math.round(y)));
    const i = (py * this.width + px) * this.channels;
    return [this.pixels[i], this.pixels[i + 1], this.pixels[i + 2]];
  }

  // How many different colours a sample of every 7th pixel shows.
  distinctColours() {
    const seen = new Set();
    for (let i = 0; i < this.width * this.height; i += 7) {
      const k = i * this.channels;
      seen.add((this.pixels[k] << 16) | (this.pixels[k + 1] << 8) | this.pixels[k + 2]);
    }
    return seen.size;
  }
}
