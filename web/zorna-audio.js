// The audio output's worklet: plays the blocks of the program's mix the
// page posts (interleaved stereo, 16-bit), in order, and tells the page
// how many frames it played so that it keeps the queue filled. When the
// queue runs dry it plays silence until the next block comes; no frame of
// the mix is dropped or played twice.
class ZornaOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.blocks = [];
    this.offset = 0;  // frames of blocks[0] already played
    this.played = 0;  // since the last report
    // FNV-1a of the first frames played, for the page's tests.
    this.check = { left: (options.processorOptions && options.processorOptions.check) || 0, hash: 0x811c9dc5 };
    this.port.onmessage = (e) => this.blocks.push(e.data);
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || outputs[0][0];
    let k = 0;
    while (k < left.length && this.blocks.length) {
      const block = this.blocks[0];
      const n = Math.min(left.length - k, block.length / 2 - this.offset);
      for (let i = 0; i < n; i++) {
        const l = block[2 * (this.offset + i)];
        const r = block[2 * (this.offset + i) + 1];
        left[k + i] = l / 32768;
        right[k + i] = r / 32768;
        if (this.check.left > 0) {
          this.check.hash = Math.imul(this.check.hash ^ (l & 0xffff), 0x01000193) >>> 0;
          this.check.hash = Math.imul(this.check.hash ^ (r & 0xffff), 0x01000193) >>> 0;
          if (--this.check.left === 0) this.port.postMessage({ check: this.check.hash });
        }
      }
      k += n;
      this.offset += n;
      this.played += n;
      if (2 * this.offset >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    left.fill(0, k);
    right.fill(0, k);
    if (this.played >= 1024) {
      this.port.postMessage({ played: this.played });
      this.played = 0;
    }
    return true;
  }
}

registerProcessor('zorna-output', ZornaOutput);
