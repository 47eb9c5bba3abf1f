import { shared } from './shared.js';
// A name the entry has too: each module keeps its own.
const table = ['x]', 2];
export function leafValue() {
  return [shared(), table];
}
