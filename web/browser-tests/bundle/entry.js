// The entry: its imports first, the shared module once.
import { leafValue } from './leaf.js';
import { shared, Shared_Name } from './shared.js';
const table = [
  'a;b',
  leafValue(),
];
console.log(JSON.stringify([table, shared(), Shared_Name]));
