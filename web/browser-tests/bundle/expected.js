// Written by the build (web/bundle-modules.cmake) from entry.js and the modules it imports.
// ---- shared.js ----
const Module_shared = (() => {
const Shared_Name = 'shared';
let calls = 0;
function shared() {
  calls += 1;
  return calls;
}
return { Shared_Name, shared };
})();

// ---- leaf.js ----
const Module_leaf = (() => {
const { shared } = Module_shared;
// A name the entry has too: each module keeps its own.
const table = ['x]', 2];
function leafValue() {
  return [shared(), table];
}
return { leafValue };
})();

// ---- entry.js ----
// The entry: its imports first, the shared module once.
const { leafValue } = Module_leaf;
const { shared, Shared_Name } = Module_shared;
const table = [
  'a;b',
  leafValue(),
];
console.log(JSON.stringify([table, shared(), Shared_Name]));
