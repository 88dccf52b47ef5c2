// Reading the explorer's JSON document of one case: named tables with key
// columns and value columns, each value column a quantity with its unit
// and, for per-channel columns, its channel.

export const CHANNELS = 7;

// The index in a row of the column with that quantity and channel (null:
// the total over the channels); -1 when the table has none.
export function columnIndex(table, quantity, channel = null) {
  const c = table.columns.findIndex((col) => col.quantity === quantity && col.channel === channel);
  return c < 0 ? -1 : table.keys.length + c;
}

// x (the first key) and y (the column) of a table.
export function series(table, quantity, channel = null) {
  const c = columnIndex(table, quantity, channel);
  if (c < 0) return null;
  return { x: table.rows.map((r) => r[0]), y: table.rows.map((r) => r[c]) };
}

function sameKeys(table, keys) {
  return table.keys.length === keys.length && table.keys.every((k, i) => k === keys[i]);
}

// The first table keyed by `keys` with a total column whose quantity passes `test`.
export function findColumn(caseDoc, keys, test) {
  for (const [name, table] of Object.entries(caseDoc.tables)) {
    if (!sameKeys(table, keys)) continue;
    const column = table.columns.find((col) => col.channel === null && test(col.quantity));
    if (column) return { name, table, column };
  }
  return null;
}

// Post-neutron mass yields, when a later library added them.
export function postNeutronMassYields(caseDoc) {
  return findColumn(caseDoc, ['A'], (q) => q === 'post_neutron_yield_A');
}

// Y(A) combined over the chances of multiple-chance fission, when the case
// has more than the first chance (below the second's threshold they are the
// single calculation's).
export function combinedMassYields(caseDoc) {
  const t = caseDoc.tables.combined_mass_yields;
  return t && fissionChances(caseDoc).length > 1 ? t : null;
}

// Prompt neutrons per fragment against its pre-neutron mass, when present.
export function neutronsByMass(caseDoc) {
  return findColumn(caseDoc, ['A'], (q) => !q.includes('yield') && /(^|_)(nu|nubar|nu_bar|neutrons?|multiplicity)(_|$)/.test(q));
}

// The tables without keys (the summary, the neutrons per fission, and any
// a later library adds), each [{title, values: [{label, value, unit, quantity}]}].
export function summaryGroups(caseDoc) {
  return Object.values(caseDoc.tables)
    .filter((table) => table.keys.length === 0 && table.rows.length === 1)
    .map((table) => ({
      title: table.title,
      values: table.columns.map((col, i) => ({ ...col, value: table.rows[0][i] })),
    }));
}

export function summaryValue(caseDoc, quantity) {
  for (const group of summaryGroups(caseDoc)) {
    const found = group.values.find((v) => v.quantity === quantity);
    if (found) return found.value;
  }
  return null;
}

// The chances of multiple-chance fission, when the case has more than the
// first: [{neutrons, probability, excitation}] by the neutrons emitted before fission.
export function fissionChances(caseDoc) {
  const t = caseDoc.tables.fission_chances;
  if (!t || t.rows.length < 2) return [];
  const at = (q) => columnIndex(t, q);
  return t.rows.map((r) => ({ neutrons: r[0], probability: r[at('chance_probability')], excitation: r[at('chance_excitation_energy')] }));
}

// One row per channel: {channel, barrier, above, yield, position, width}.
export function channelRows(caseDoc) {
  const t = caseDoc.tables.channels;
  const at = (q) => columnIndex(t, q);
  return t.rows.map((r) => ({
    channel: r[0],
    barrier: r[at('channel_barrier')],
    above: r[at('channel_energy_above_barrier')],
    yield: r[at('channel_yield')],
    position: r[at('channel_position')],
    width: r[at('channel_mass_width')],
  }));
}

// Per mass number, yield-weighted over its nuclides: the excitation energy
// at scission and the rms spin; where Y(A) is at least `smallest`.
export function fragmentPropertiesByMass(caseDoc, smallest) {
  const t = caseDoc.tables.nuclide_yields;
  const iA = t.keys.indexOf('A');
  const iY = columnIndex(t, 'pre_neutron_yield_NZ');
  const iE = columnIndex(t, 'fragment_excitation_energy');
  const iJ = columnIndex(t, 'fragment_rms_spin');
  const sums = new Map();
  for (const r of t.rows) {
    const s = sums.get(r[iA]) ?? { y: 0, e: 0, j2: 0 };
    s.y += r[iY];
    s.e += r[iY] * r[iE];
    s.j2 += r[iY] * r[iJ] * r[iJ];
    sums.set(r[iA], s);
  }
  const A = [...sums.keys()].filter((a) => sums.get(a).y >= smallest).sort((a, b) => a - b);
  return {
    A,
    excitation: A.map((a) => sums.get(a).e / sums.get(a).y),
    spin: A.map((a) => Math.sqrt(sums.get(a).j2 / sums.get(a).y)),
  };
}

// The nuclide yields on a grid: z[Z - Zlow][N - Nlow] = Y, null where none.
export function nuclideGrid(caseDoc) {
  const t = caseDoc.tables.nuclide_yields;
  const iZ = t.keys.indexOf('Z');
  const iN = t.keys.indexOf('N');
  const iY = columnIndex(t, 'pre_neutron_yield_NZ');
  const Zs = t.rows.map((r) => r[iZ]);
  const Ns = t.rows.map((r) => r[iN]);
  const grid = {
    Z: range(Math.min(...Zs), Math.max(...Zs)),
    N: range(Math.min(...Ns), Math.max(...Ns)),
  };
  grid.Y = grid.Z.map(() => grid.N.map(() => null));
  for (const r of t.rows) grid.Y[r[iZ] - grid.Z[0]][r[iN] - grid.N[0]] = r[iY];
  return grid;
}

function range(low, high) {
  return Array.from({ length: high - low + 1 }, (_, i) => low + i);
}

// (even - odd) / all of a distribution over Z given as x and y.
export function evenOddEffect(x, y) {
  let even = 0;
  let all = 0;
  x.forEach((key, i) => {
    all += y[i];
    if (key % 2 === 0) even += y[i];
  });
  return all > 0 ? (2 * even - all) / all : null;
}
