// A default import, which the bundle cannot give.
import shared from './shared.js';
console.log(shared);
