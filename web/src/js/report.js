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

// Whether the case fissions after neutrons emitted before fission too:
// then the yields that stand for it are combined over the chances, and the
// first chance (the single calculation, with its channels) is a part of them.
export function hasLaterChances(caseDoc) {
  return fissionChances(caseDoc).length > 1;
}

// The column of the first of the tables the case has: [table, quantity]
// pairs, the combination over the chances first.
function firstSeries(caseDoc, choices) {
  for (const [name, quantity] of choices) {
    const table = caseDoc.tables[name];
    const s = table && series(table, quantity);
    if (s) return { ...s, table: name, quantity };
  }
  return null;
}

// The distributions that stand for the case (combined over the chances
// where the case has them, else the single calculation's), as {x, y, table,
// quantity}; null for what the case lacks.
export const RESULT = {
  preMass: (d) => firstSeries(d, [['combined_mass_yields', 'combined_pre_neutron_yield_A'], ['mass_yields', 'pre_neutron_yield_A']]),
  postMass: (d) => firstSeries(d, [['combined_mass_yields', 'combined_post_neutron_yield_A'], ['post_neutron_mass_yields', 'post_neutron_yield_A']]),
  element: (d) => firstSeries(d, [['combined_element_yields', 'combined_yield_Z'], ['element_yields', 'pre_neutron_yield_Z']]),
  multiplicity: (d) => firstSeries(d, [['combined_neutron_multiplicity', 'combined_P_nu'], ['neutron_multiplicity', 'prompt_P_nu']]),
  nuBarA: (d) => firstSeries(d, [['combined_neutrons_by_mass', 'combined_prompt_nu_A'], ['neutrons_by_mass', 'prompt_nu_A']]),
  chain: (d) => firstSeries(d, [['chain_yields', 'chain_yield_A']]),
  kineticA: (d) => firstSeries(d, [['combined_energy_by_mass', 'combined_kinetic_energy_A'], ['energy_by_mass', 'kinetic_energy_A']]),
  neutronSpectrum: (d) => firstSeries(d, [['combined_prompt_spectra', 'combined_prompt_neutron_spectrum'], ['prompt_spectra', 'prompt_neutron_spectrum']]),
  gammaSpectrum: (d) => firstSeries(d, [['combined_prompt_spectra', 'combined_prompt_gamma_spectrum'], ['prompt_spectra', 'prompt_gamma_spectrum']]),
};

// The same of the single calculation (the first chance).
export const FIRST_CHANCE = {
  preMass: (d) => firstSeries(d, [['mass_yields', 'pre_neutron_yield_A']]),
  postMass: (d) => firstSeries(d, [['post_neutron_mass_yields', 'post_neutron_yield_A']]),
  element: (d) => firstSeries(d, [['element_yields', 'pre_neutron_yield_Z']]),
  multiplicity: (d) => firstSeries(d, [['neutron_multiplicity', 'prompt_P_nu']]),
  nuBarA: (d) => firstSeries(d, [['neutrons_by_mass', 'prompt_nu_A']]),
  kineticA: (d) => firstSeries(d, [['energy_by_mass', 'kinetic_energy_A']]),
  neutronSpectrum: (d) => firstSeries(d, [['prompt_spectra', 'prompt_neutron_spectrum']]),
  gammaSpectrum: (d) => firstSeries(d, [['prompt_spectra', 'prompt_gamma_spectrum']]),
};

// A quantity of the energy balance of a fission that stands for the case
// (combined over the chances where the case has them); null without it.
export function fissionEnergy(caseDoc, quantity) {
  return tableValue(caseDoc, 'combined_fission_energy', `combined_${quantity}`) ?? tableValue(caseDoc, 'fission_energy', quantity);
}

// The uncertainty band of a distribution over the samples: {x, central,
// sigma, samples} from mass_yield_uncertainties, charge_yield_uncertainties
// or chain_yield_uncertainties (quantity yield_A, yield_Z or chain_yield_A);
// null when the case has no samples.
export function uncertaintyBand(caseDoc, table, quantity) {
  const t = caseDoc.tables?.[table];
  if (!t) return null;
  const central = series(t, `${quantity}_central`);
  const sigma = series(t, `${quantity}_sigma`);
  return { x: central.x, central: central.y, sigma: sigma.y, samples: tableValue(caseDoc, 'uncertainty_summary', 'samples_with_results') };
}

// One value of a table: the column with that quantity (all channels) in
// the row whose keys are `keys` (by the table's key names); null when the
// case has no such table, column or row.
export function tableValue(caseDoc, name, quantity, keys = {}) {
  const table = caseDoc.tables?.[name];
  if (!table) return null;
  const c = columnIndex(table, quantity);
  if (c < 0) return null;
  const at = Object.entries(keys).map(([key, value]) => [table.keys.indexOf(key), value]);
  if (at.some(([i]) => i < 0)) return null;
  const row = table.rows.find((r) => at.every(([i, value]) => r[i] === value));
  return row ? row[c] : null;
}

// Rows of a table as objects by key and quantity name (all-channel columns).
export function tableRows(caseDoc, name) {
  const table = caseDoc.tables?.[name];
  if (!table) return [];
  const names = [...table.keys, ...table.columns.map((col) => (col.channel === null ? col.quantity : null))];
  return table.rows.map((r) => Object.fromEntries(names.map((n, i) => [n, r[i]]).filter(([n]) => n !== null)));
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

// The pre-neutron nuclide yields that stand for the case on a grid:
// Y[Z - Zlow][N - Nlow], null where none; `table` says which.
export function nuclideGrid(caseDoc) {
  const combined = caseDoc.tables.combined_nuclide_yields;
  const t = combined ?? caseDoc.tables.nuclide_yields;
  const iZ = t.keys.indexOf('Z');
  const iN = t.keys.indexOf('N');
  const iY = columnIndex(t, combined ? 'combined_pre_neutron_yield_NZ' : 'pre_neutron_yield_NZ');
  const Zs = t.rows.map((r) => r[iZ]);
  const Ns = t.rows.map((r) => r[iN]);
  const grid = {
    table: combined ? 'combined_nuclide_yields' : 'nuclide_yields',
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
