export const Shared_Name = 'shared';
let calls = 0;
export function shared() {
  calls += 1;
  return calls;
}
