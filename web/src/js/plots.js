// The figures of the page as Plotly data and layouts, built from the
// explorer's JSON of a case and, when one is chosen, the comparison with an
// evaluated file.  Pure functions: main.js draws them.
//
// What is drawn bold is what stands for the case: the yields combined over
// the chances of multiple-chance fission where the case has them, else the
// single calculation's; the first chance (with its channels) is drawn faint
// beside them, as a part.  Each figure takes the view's options: `scale`
// ('log' or 'linear', for the yields), `narrow` (a phone: smaller type and
// margins), `legendBelow` (a plot too narrow for a legend beside it) and
// `symbols` (element symbols by Z).  A trace with meta
// 'result' is one that a pin can keep.

import {
  CHANNELS, series, channelRows, neutronsByMass, fragmentPropertiesByMass, nuclideGrid, evenOddEffect,
  hasLaterChances, RESULT, FIRST_CHANCE, tableRows, fissionEnergy, uncertaintyBand,
} from './report.js';

// Colour-blind-safe channel colours (Okabe and Ito), the symmetric channel grey.
export const CHANNEL_COLOURS = ['#8c8c8c', '#0072B2', '#009E73', '#56B4E9', '#CC79A7', '#E69F00', '#D55E00'];
const CHANNEL_KIND = [
  'symmetric', 'asymmetric', 'asymmetric', 'asymmetric', 'asymmetric, light shell',
  'symmetric, shells of 1', 'symmetric, shells of 2',
];
const TOTAL_COLOUR = '#111111';
const POST_COLOUR = '#6a3d9a';
const FIRST_CHANCE_COLOUR = '#8a94a0';
const EVALUATED_COLOUR = '#c1121f';
const ISOMER_COLOUR = '#0072B2';
const BAND_COLOUR = 'rgba(106, 61, 154, 0.5)';
const BAND_FILL = 'rgba(106, 61, 154, 0.22)';
// Channels with a smaller share of fission are left off the plot (the table lists them).
const SMALLEST_CHANNEL_SHARE = 1e-6;
// The chart of the fragments colours six decades below its largest yield; below, cells stay empty.
const CHART_DECADES = 6;
// Isomeric ratios and cumulative yields are drawn for products at least this yield per fission.
const SMALLEST_DRAWN_YIELD = 1e-5;
const PIN_COLOURS = ['#6b7480', '#b15928', '#1f78b4', '#33a02c', '#e31a1c', '#ff7f00'];
const PIN_DASHES = ['dot', 'dash', 'longdash', 'dashdot', 'longdashdot', 'solid'];

const FONT = { family: 'system-ui, "DejaVu Sans", sans-serif', size: 13, color: '#1b1f24' };
const AXIS = {
  showline: true, linecolor: '#5b6572', mirror: true, ticks: 'outside', gridcolor: '#eceff2',
  zeroline: false, automargin: true, title: { standoff: 8 },
};

export const PLOT_CONFIG = {
  responsive: true,
  displaylogo: false,
  modeBarButtonsToRemove: ['select2d', 'lasso2d'],
  toImageButtonOptions: { format: 'png', scale: 2 },
};

function axis(title, extra = {}) {
  return { ...AXIS, ...extra, title: { ...AXIS.title, text: title } };
}

// Legends beside a wide plot, under a narrow one.
function legendFor(options) {
  const box = { bgcolor: 'rgba(255,255,255,0.85)', bordercolor: '#d8dde3', borderwidth: 1, font: { size: options.narrow ? 11 : 12 } };
  return options.legendBelow
    ? { ...box, orientation: 'h', x: 0, xanchor: 'left', y: -0.16, yanchor: 'top', yref: 'paper' }
    : { ...box, orientation: 'v', x: 1.02, xanchor: 'left', y: 1, yanchor: 'top' };
}

function layout(options, extra) {
  return {
    font: options.narrow ? { ...FONT, size: 12 } : FONT,
    margin: options.narrow ? { l: 54, r: 8, t: 10, b: 48 } : { l: 72, r: 16, t: 12, b: 56 },
    paper_bgcolor: '#ffffff',
    plot_bgcolor: '#ffffff',
    hovermode: 'closest',
    legend: legendFor(options),
    ...extra,
  };
}

// A fraction in percent, three digits; what rounding leaves of a zero as 0.
function percent(fraction) {
  return Math.abs(fraction) < 5e-7 ? '0 %' : `${(100 * fraction).toPrecision(3)} %`;
}

export function channelName(row) {
  const where = row.position > 0 ? `, A≈${Math.round(row.position)}` : '';
  return `ch ${row.channel} ${CHANNEL_KIND[row.channel]}${where}`;
}

// The yield axis: logarithmic from `floor` times the largest value to a
// little above it, or linear from 0.
function yieldAxis(title, values, floor, options, extra = {}) {
  const top = Math.max(...values.filter((v) => v > 0));
  return options.scale === 'linear'
    ? axis(title, { type: 'linear', range: [0, 1.1 * top], exponentformat: 'power', ...extra })
    : axis(title, { type: 'log', range: [Math.log10(top * floor), Math.log10(top * 2.5)], exponentformat: 'power', ...extra });
}

// x range covering the keys whose value is at least `floor` times the largest.
function keyRange(x, y, floor) {
  const lowest = floor * Math.max(...y);
  const shown = x.filter((_, i) => y[i] >= lowest);
  return [Math.min(...shown) - 1, Math.max(...shown) + 1];
}

function evaluatedTrace(points, name, yaxis = 'y') {
  return {
    x: points.map((p) => p[0]),
    y: points.map((p) => p[1]),
    error_y: { type: 'data', array: points.map((p) => p[2]), visible: true, color: EVALUATED_COLOUR, thickness: 1, width: 2 },
    name,
    mode: 'markers',
    type: 'scatter',
    yaxis,
    marker: { color: EVALUATED_COLOUR, symbol: 'diamond-open', size: 6, line: { width: 1.4 } },
    hovertemplate: '%{x}: %{y:.3e} ± %{error_y.array:.1e}<extra>evaluated</extra>',
  };
}

function ratioTrace(ratio, key) {
  return {
    x: ratio.map((p) => p[0]),
    y: ratio.map((p) => p[1]),
    name: 'model / evaluated',
    mode: 'lines+markers',
    type: 'scatter',
    xaxis: 'x',
    yaxis: 'y2',
    showlegend: false,
    line: { color: EVALUATED_COLOUR, width: 1 },
    marker: { color: EVALUATED_COLOUR, size: 4 },
    hovertemplate: `${key} %{x}: ratio %{y:.3f}<extra></extra>`,
  };
}

// The layout of a distribution with, when compared, a ratio panel below it.
function distributionLayout(options, xTitle, yAxis, xRange, compared) {
  const extra = compared
    ? {
        yaxis2: axis('model / evaluated', {
          type: 'log', domain: [0, 0.22], range: [-1, 1], tickvals: [0.1, 0.3, 1, 3, 10], ticktext: ['0.1', '0.3', '1', '3', '10'],
        }),
        shapes: [{ type: 'line', xref: 'paper', x0: 0, x1: 1, yref: 'y2', y0: 1, y1: 1, line: { color: '#5b6572', width: 1, dash: 'dot' } }],
      }
    : {};
  return layout(options, {
    xaxis: axis(xTitle, { range: xRange, anchor: compared ? 'y2' : 'y' }),
    yaxis: { ...yAxis, domain: compared ? [0.3, 1] : [0, 1] },
    ...extra,
  });
}

function evaluatedName(comparison) {
  return `${comparison.material.library || 'evaluated'} ${comparison.material.nucleus}, ${energyOfComparison(comparison)}`;
}

export function energyOfComparison(comparison) {
  const eV = comparison.energy_eV;
  if (eV >= 1e6) return `${Number((eV / 1e6).toPrecision(3))} MeV`;
  if (eV >= 1e3) return `${Number((eV / 1e3).toPrecision(3))} keV`;
  return `${Number(eV.toPrecision(3))} eV`;
}

function line(s, name, colour, width, extra = {}) {
  const { line: style = {}, ...rest } = extra;
  return {
    x: s.x, y: s.y, type: 'scatter', mode: 'lines', name,
    hovertemplate: `%{x}: %{y:.4e}<extra>${name}</extra>`,
    ...rest,
    line: { color: colour, width, ...style },
  };
}

// Y(A): before and after the prompt neutrons, each channel's part of the
// first chance, and the evaluated yields with the ratio below.
export function massFigure({ caseDoc, comparison }, options) {
  const pre = RESULT.preMass(caseDoc);
  const post = RESULT.postMass(caseDoc);
  const later = hasLaterChances(caseDoc);
  const rows = channelRows(caseDoc);
  const table = caseDoc.tables.mass_yields;
  const data = [];
  for (let k = 0; k < CHANNELS; ++k) {
    const part = series(table, 'pre_neutron_yield_A', k);
    if (!part || !(rows[k].yield >= SMALLEST_CHANNEL_SHARE)) continue;
    const name = `${later ? 'first chance: ' : ''}${channelName(rows[k])} · ${percent(rows[k].yield)}`;
    data.push(line(part, name, CHANNEL_COLOURS[k], later ? 1.1 : 1.6, { opacity: later ? 0.55 : 1, legendgroup: 'channels' }));
  }
  if (later) {
    data.push(line(FIRST_CHANCE.preMass(caseDoc), 'first chance, pre-neutron', FIRST_CHANCE_COLOUR, 1.4));
  }
  data.push({
    ...line(pre, 'total, pre-neutron', TOTAL_COLOUR, 2.4), mode: 'lines+markers', marker: { color: TOTAL_COLOUR, size: 3.5 }, meta: 'result',
  });
  if (post) data.push(line(post, 'total, post-neutron', POST_COLOUR, 2.2, { line: { dash: 'dash' }, meta: 'result' }));
  const band = uncertaintyBand(caseDoc, 'mass_yield_uncertainties', 'yield_A');
  if (band) data.push(...bandTraces(band, post ? 'post-neutron' : 'pre-neutron'));
  if (comparison) {
    data.push(evaluatedTrace(comparison.mass_yields.evaluated, `${evaluatedName(comparison)} (post-neutron)`));
    data.push(ratioTrace(comparison.mass_yields.ratio, 'A'));
  }
  return {
    data,
    layout: distributionLayout(options, 'Fragment mass number A', yieldAxis('Y(A) per fission', pre.y, 1e-6, options),
      keyRange(pre.x, pre.y, 1e-6), !!comparison),
  };
}

// Y(Z): even and odd Z marked apart, the global even-odd effect written
// on the plot, the first chance faint beside, the evaluated yields.
export function elementFigure({ caseDoc, comparison }, options) {
  const total = RESULT.element(caseDoc);
  const parity = (even) => {
    const keep = total.x.map((Z) => (Z % 2 === 0) === even);
    return {
      x: total.x.filter((_, i) => keep[i]), y: total.y.filter((_, i) => keep[i]),
      type: 'scatter', mode: 'markers', name: even ? 'even Z' : 'odd Z',
      marker: { color: TOTAL_COLOUR, size: 7, symbol: even ? 'circle' : 'circle-open', line: { width: 1.5, color: TOTAL_COLOUR } },
      hovertemplate: 'Z %{x}: %{y:.4e}<extra></extra>',
    };
  };
  const data = [];
  if (hasLaterChances(caseDoc)) data.push(line(FIRST_CHANCE.element(caseDoc), 'first chance', FIRST_CHANCE_COLOUR, 1.4));
  data.push({ ...line(total, 'Y(Z)', TOTAL_COLOUR, 1.2), showlegend: false, hoverinfo: 'skip', meta: 'result' });
  const band = uncertaintyBand(caseDoc, 'charge_yield_uncertainties', 'yield_Z');
  if (band) data.push(...bandTraces(band, 'Y(Z)'));
  data.push(parity(true), parity(false));
  const notes = [`model δ<sub>Z</sub> = ${percent(evenOddEffect(total.x, total.y))}`];
  if (comparison) {
    const points = comparison.element_yields.evaluated;
    data.push(evaluatedTrace(points, 'evaluated'));
    notes.push(evaluatedName(comparison));
    data.push(ratioTrace(comparison.element_yields.ratio, 'Z'));
    const effect = evenOddEffect(points.map((p) => p[0]), points.map((p) => p[1]));
    if (effect !== null) notes.splice(1, 0, `evaluated δ<sub>Z</sub> = ${percent(effect)}`);
  }
  const figure = {
    data,
    layout: distributionLayout(options, 'Fragment proton number Z', yieldAxis('Y(Z) per fission', total.y, 1e-5, options),
      keyRange(total.x, total.y, 1e-5), !!comparison),
  };
  // Where no yield is drawn: under the symmetric valley on a log scale,
  // in the upper left corner on a linear one.
  const linear = options.scale === 'linear';
  figure.layout.annotations = [{
    xref: 'x domain', yref: 'y domain', x: linear ? 0.02 : 0.5, y: linear ? 0.97 : 0.03, xanchor: linear ? 'left' : 'center',
    yanchor: linear ? 'top' : 'bottom', align: linear ? 'left' : 'center',
    showarrow: false, text: notes.join('<br>'), font: { size: options.narrow ? 10 : 12 }, bgcolor: 'rgba(255,255,255,0.7)',
  }];
  return figure;
}

// N against Z, coloured by log10 Y(N,Z) over six decades below the
// largest (smaller yields are left empty, not painted in the floor's
// colour), the line N = Z·N_CN/Z_CN of unchanged charge density for orientation.
export function chartFigure({ caseDoc }, options) {
  const grid = nuclideGrid(caseDoc);
  const logs = grid.Y.map((row) => row.map((y) => (y > 0 ? Math.log10(y) : null)));
  const top = Math.max(...logs.flat().filter((v) => v !== null));
  const z = logs.map((row) => row.map((v) => (v !== null && v >= top - CHART_DECADES ? v : null)));
  const names = grid.Z.map((Z) => grid.N.map((N) => `${options.symbols[Z] ?? 'Z' + Z}-${N + Z}`));
  const [Zc, Ac] = compoundOf(caseDoc, options.symbols);
  // The cells coloured, and a cell's margin around them.
  const filled = (values, along) => values.filter((_, i) => along(i));
  const Zs = filled(grid.Z, (i) => z[i].some((v) => v !== null));
  const Ns = filled(grid.N, (j) => z.some((row) => row[j] !== null));
  const N0 = Math.min(...Ns) - 1;
  const N1 = Math.max(...Ns) + 1;
  const ucd = {
    x: [N0, N1], y: [N0 * Zc / (Ac - Zc), N1 * Zc / (Ac - Zc)],
    type: 'scatter', mode: 'lines', name: 'N/Z of the compound nucleus', hoverinfo: 'skip',
    line: { color: '#5b6572', width: 1.2, dash: 'dot' },
  };
  return {
    data: [{
      x: grid.N, y: grid.Z, z, customdata: names, type: 'heatmap', colorscale: 'Viridis', zmin: top - CHART_DECADES, zmax: top,
      colorbar: options.narrow
        ? { title: { text: 'log<sub>10</sub> Y', side: 'top' }, orientation: 'h', thickness: 10, y: -0.2, yanchor: 'top', len: 1 }
        : { title: { text: 'log<sub>10</sub> Y(N,Z)', side: 'right' }, thickness: 14 },
      hovertemplate: '%{customdata}  (N %{x}, Z %{y})<br>Y = 10^%{z:.2f} per fission<extra></extra>',
      hoverongaps: false,
    }, ucd],
    layout: layout(options, {
      xaxis: axis('Neutron number N', { range: [N0 + 0.5, N1 - 0.5] }),
      yaxis: axis('Proton number Z', { scaleanchor: 'x', range: [Math.min(...Zs) - 0.5, Math.max(...Zs) + 0.5] }),
      plot_bgcolor: '#f7f9fb',
      showlegend: true,
      legend: { x: 0.99, xanchor: 'right', y: 0.02, yanchor: 'bottom', bgcolor: 'rgba(255,255,255,0.85)', font: { size: 11 } },
      margin: options.narrow ? { l: 50, r: 8, t: 10, b: 40 } : { l: 60, r: 10, t: 12, b: 52 },
    }),
  };
}

function compoundOf(caseDoc, symbols) {
  const m = /^(?:([A-Za-z]+)|Z(\d+))-A?(\d+)$/.exec(caseDoc.compound);
  const Z = m[1] ? symbols.indexOf(m[1]) : Number(m[2]);
  return [Z, Number(m[3])];
}

// Against A: the excitation energy at scission, the rms spin and the
// prompt neutrons per fragment, of the single calculation (first chance).
export function fragmentFigure({ caseDoc }, options) {
  const props = fragmentPropertiesByMass(caseDoc, 1e-5);
  const nu = neutronsByMass(caseDoc);
  const rows = nu ? 3 : 2;
  const gap = 0.06;
  const height = (1 - gap * (rows - 1)) / rows;
  const domain = (i) => [1 - (i + 1) * height - i * gap, 1 - i * height - i * gap];
  const trace = (x, y, name, yaxis, colour, unit) => ({
    x, y, name, yaxis, type: 'scatter', mode: 'lines+markers', showlegend: false,
    line: { color: colour, width: 1.8 }, marker: { size: 3, color: colour },
    hovertemplate: `A %{x}: %{y:.3f} ${unit}<extra>${name}</extra>`,
  });
  const data = [
    trace(props.A, props.excitation, 'E* at scission', 'y', '#0072B2', 'MeV'),
    trace(props.A, props.spin, 'rms spin', 'y2', '#D55E00', 'ħ'),
  ];
  const extra = {
    yaxis: axis('E* (MeV)', { domain: domain(0) }),
    yaxis2: axis('J<sub>rms</sub> (ħ)', { domain: domain(1), anchor: 'x' }),
  };
  if (nu) {
    const shown = new Set(props.A);
    const s = series(nu.table, nu.column.quantity);
    const keep = s.x.map((A) => shown.has(A));
    data.push(trace(s.x.filter((_, i) => keep[i]), s.y.filter((_, i) => keep[i]), 'ν̄(A)', 'y3', '#009E73', 'neutrons'));
    extra.yaxis3 = axis('ν̄(A) (neutrons)', { domain: domain(2), anchor: 'x', rangemode: 'tozero' });
  }
  return {
    data,
    layout: layout(options, {
      xaxis: axis('Pre-neutron fragment mass number A', { anchor: nu ? 'y3' : 'y2', range: [props.A[0] - 1, props.A[props.A.length - 1] + 1] }),
      ...extra,
      showlegend: false,
    }),
  };
}

// The prompt neutrons: P(ν), the probability that a fission's fragments
// emit ν neutrons, and ν̄(A), the saw-tooth of the neutrons per fragment
// against its pre-neutron mass; the first chance faint beside.
export function neutronFigure({ caseDoc }, options) {
  const P = RESULT.multiplicity(caseDoc);
  const nuA = RESULT.nuBarA(caseDoc);
  const later = hasLaterChances(caseDoc);
  // ν̄(A) where the fragments have a yield worth it.
  const worth = worthDrawing(caseDoc);
  const data = [{
    x: P.x, y: P.y, type: 'bar', name: 'P(ν)', marker: { color: '#009E73' }, meta: 'result',
    hovertemplate: 'ν = %{x}: %{y:.4f}<extra>P(ν)</extra>',
  }];
  if (later) {
    const first = FIRST_CHANCE.multiplicity(caseDoc);
    data.push({ ...first, type: 'scatter', mode: 'markers', name: 'first chance P(ν)', marker: { color: FIRST_CHANCE_COLOUR, size: 7, symbol: 'line-ew-open', line: { width: 2 } } });
  }
  data.push({ ...line(worth(nuA), 'ν̄(A)', TOTAL_COLOUR, 2), mode: 'lines+markers', marker: { size: 3, color: TOTAL_COLOUR }, xaxis: 'x2', yaxis: 'y2', meta: 'result' });
  if (later) data.push({ ...line(worth(FIRST_CHANCE.nuBarA(caseDoc)), 'first chance ν̄(A)', FIRST_CHANCE_COLOUR, 1.3), xaxis: 'x2', yaxis: 'y2' });
  const mean = P.x.reduce((sum, nu, i) => sum + nu * P.y[i], 0);
  return {
    data,
    layout: layout(options, {
      grid: { rows: 2, columns: 1, pattern: 'independent', roworder: 'top to bottom', ygap: 0.32 },
      xaxis: axis('Prompt neutrons ν of a fission', { dtick: 1, range: [-0.5, Math.max(...P.x.filter((_, i) => P.y[i] >= 1e-4)) + 0.5] }),
      yaxis: axis('P(ν)', { rangemode: 'tozero' }),
      xaxis2: axis('Pre-neutron fragment mass number A'),
      yaxis2: axis('ν̄(A) per fragment', { rangemode: 'tozero' }),
      bargap: 0.15,
      annotations: [{
        xref: 'x domain', yref: 'y domain', x: 0.98, y: 0.95, xanchor: 'right', yanchor: 'top', showarrow: false,
        text: `ν̄ = ${mean.toFixed(3)}`, font: { size: 12 }, bgcolor: 'rgba(255,255,255,0.7)',
      }],
    }),
  };
}

function nuclideLabel(symbols, Z, A, fps = 0) {
  return `${symbols[Z] ?? 'Z' + Z}-${A}${fps === 1 ? 'm' : fps === 2 ? 'n' : ''}`;
}

// Y(m) / (Y(g) + Y(m)) of the independent post-neutron yields against A,
// for every product with a long-lived isomer and a yield worth drawing;
// the evaluated file's beside.
export function isomericRatioFigure({ caseDoc, comparison }, options) {
  // Each product's states (a row per state with a yield): its whole yield and its isomers' part.
  const products = new Map();
  for (const r of tableRows(caseDoc, 'isomeric_yields')) {
    const key = 1000 * r.Z + r.A;
    const p = products.get(key) ?? { Z: r.Z, A: r.A, all: 0, isomers: 0, states: 0 };
    p.all += r.independent_yield;
    if (r.FPS > 0) p.isomers += r.independent_yield;
    p.states = Math.max(p.states, r.FPS + 1);
    products.set(key, p);
  }
  const shown = [...products.values()].filter((p) => p.isomers > 0 && p.all >= SMALLEST_DRAWN_YIELD);
  const data = [{
    x: shown.map((p) => p.A), y: shown.map((p) => p.isomers / p.all),
    customdata: shown.map((p) => [nuclideLabel(options.symbols, p.Z, p.A), p.all]),
    type: 'scatter', mode: 'markers', name: 'model', meta: 'result',
    marker: { color: ISOMER_COLOUR, size: 6 },
    hovertemplate: '%{customdata[0]}: IR %{y:.3f}, Y %{customdata[1]:.2e}<extra>model</extra>',
  }];
  const evaluated = (comparison?.products?.isomeric_ratios ?? []).filter((p) => p[3] >= SMALLEST_DRAWN_YIELD);
  if (evaluated.length) {
    data.push({
      x: evaluated.map((p) => p[1]), y: evaluated.map((p) => p[2]),
      customdata: evaluated.map((p) => [nuclideLabel(options.symbols, p[0], p[1]), p[3]]),
      type: 'scatter', mode: 'markers', name: evaluatedName(comparison),
      marker: { color: EVALUATED_COLOUR, symbol: 'diamond-open', size: 7, line: { width: 1.4 } },
      hovertemplate: '%{customdata[0]}: IR %{y:.3f}, Y %{customdata[1]:.2e}<extra>evaluated</extra>',
    });
  }
  return {
    data,
    layout: layout(options, {
      xaxis: axis('Product mass number A'),
      yaxis: axis('Isomeric ratio Y(m) / (Y(g) + Y(m))', { range: [-0.03, 1.03] }),
    }),
  };
}

// The cumulative yields after all beta decays, every state with a yield
// worth drawing, against A; ground states filled, isomers open; the
// evaluated file's beside.
export function cumulativeFigure({ caseDoc, comparison }, options) {
  const points = [];
  for (const r of tableRows(caseDoc, 'cumulative_yields'))
    if (r.cumulative_yield >= SMALLEST_DRAWN_YIELD) points.push({ Z: r.Z, A: r.A, fps: r.FPS, y: r.cumulative_yield });
  const trace = (chosen, name, marker, extra = {}) => ({
    x: chosen.map((p) => p.A), y: chosen.map((p) => p.y), customdata: chosen.map((p) => nuclideLabel(options.symbols, p.Z, p.A, p.fps)),
    type: 'scatter', mode: 'markers', name, marker, hovertemplate: `%{customdata}: %{y:.3e}<extra>${name}</extra>`, ...extra,
  });
  const data = [
    trace(points.filter((p) => p.fps === 0), 'model, ground states', { color: TOTAL_COLOUR, size: 4 }, { meta: 'result' }),
    trace(points.filter((p) => p.fps > 0), 'model, isomers', { color: ISOMER_COLOUR, size: 6, symbol: 'triangle-up-open' }, { meta: 'result' }),
  ];
  const evaluated = (comparison?.products?.cumulative_yields ?? []).filter((p) => p[3] >= SMALLEST_DRAWN_YIELD)
    .map((p) => ({ Z: p[0], A: p[1], fps: p[2], y: p[3] }));
  if (evaluated.length)
    data.push(trace(evaluated, `${evaluatedName(comparison)}`, { color: EVALUATED_COLOUR, symbol: 'diamond-open', size: 7, line: { width: 1.2 } }));
  const values = points.map((p) => p.y);
  return {
    data,
    layout: layout(options, {
      xaxis: axis('Product mass number A'),
      yaxis: yieldAxis('Cumulative yield per fission', values, SMALLEST_DRAWN_YIELD / Math.max(...values) / 2, options),
    }),
  };
}

// Chain yields: by A, the yields of the ends of the chains after all beta
// decays, with the band of the samples when there are samples; the
// evaluated file's (its cumulative yields of the same ends) with the ratio
// below.
export function chainFigure({ caseDoc, comparison }, options) {
  const chain = RESULT.chain(caseDoc);
  const data = [{ ...line(chain, 'model chain yield', TOTAL_COLOUR, 2.2), mode: 'lines+markers', marker: { size: 3.5, color: TOTAL_COLOUR }, meta: 'result' }];
  const band = uncertaintyBand(caseDoc, 'chain_yield_uncertainties', 'chain_yield_A');
  if (band) data.push(...bandTraces(band, 'chain yield'));
  const evaluated = comparison?.products?.chain_yields ?? [];
  if (evaluated.length) {
    data.push(evaluatedTrace(evaluated, `${evaluatedName(comparison)}`));
    const model = new Map(chain.x.map((A, i) => [A, chain.y[i]]));
    const ratio = evaluated.filter((p) => p[1] >= 1e-6 && model.get(p[0]) > 0).map((p) => [p[0], model.get(p[0]) / p[1]]);
    data.push(ratioTrace(ratio, 'A'));
  }
  return {
    data,
    layout: distributionLayout(options, 'Mass number A of the chain', yieldAxis('Chain yield per fission', chain.y, 1e-6, options),
      keyRange(chain.x, chain.y, 1e-6), evaluated.length > 0),
  };
}

// A quantity against the incident energy: one curve over the scan's energies.
export function scanFigure(scan, options) {
  const drawn = scan.points.filter((p) => p.value !== null);
  const yields = scan.quantity.kind === 'yield';
  const values = drawn.map((p) => p.value);
  const yAxis = yields && values.some((v) => v > 0)
    ? yieldAxis(`${scan.quantity.label} (${scan.quantity.unit})`, values, Math.max(1e-3, Math.min(...values.filter((v) => v > 0)) / Math.max(...values) / 2), options)
    : axis(`${scan.quantity.label} (${scan.quantity.unit})`, { rangemode: 'tozero' });
  return {
    data: [{
      x: drawn.map((p) => p.MeV), y: values, type: 'scatter', mode: 'lines+markers', name: scan.name, meta: 'result',
      line: { color: TOTAL_COLOUR, width: 2 }, marker: { size: 4, color: TOTAL_COLOUR },
      hovertemplate: '%{x:.4g} MeV: %{y:.4e}<extra></extra>',
    }],
    layout: layout(options, {
      xaxis: axis(`${scan.energyTitle} (MeV)`, { range: [0, Math.max(...scan.points.map((p) => p.MeV)) * 1.02] }),
      yaxis: yAxis,
      showlegend: true,
    }),
  };
}

// The fragments' kinetic energy: TKE(A), the mean total kinetic energy of
// the fissions that give a pre-neutron fragment of mass A (combined over
// the chances where the case has them, the first chance faint), where the
// fragments have a yield worth it; the means of the energy balance written
// on the plot.
export function kineticEnergyFigure({ caseDoc }, options) {
  const tke = RESULT.kineticA(caseDoc);
  const worth = worthDrawing(caseDoc);
  const data = [];
  if (hasLaterChances(caseDoc)) data.push(line(worth(FIRST_CHANCE.kineticA(caseDoc)), 'first chance TKE(A)', FIRST_CHANCE_COLOUR, 1.3));
  data.push({
    ...line(worth(tke), 'TKE(A)', TOTAL_COLOUR, 2), mode: 'lines+markers', marker: { size: 3, color: TOTAL_COLOUR }, meta: 'result',
    hovertemplate: 'A %{x}: %{y:.2f} MeV<extra>TKE(A)</extra>',
  });
  const mean = fissionEnergy(caseDoc, 'total_kinetic_energy');
  const notes = [
    `⟨TKE⟩ = ${mean.toFixed(2)} MeV, σ<sub>TKE</sub> = ${fissionEnergy(caseDoc, 'total_kinetic_energy_width').toFixed(2)} MeV`,
    `after the prompt neutrons ${fissionEnergy(caseDoc, 'post_neutron_kinetic_energy').toFixed(2)} MeV`,
  ];
  return {
    data,
    layout: layout(options, {
      xaxis: axis('Pre-neutron fragment mass number A'),
      yaxis: axis('TKE (MeV)'),
      showlegend: hasLaterChances(caseDoc),
      shapes: [{ type: 'line', xref: 'paper', x0: 0, x1: 1, yref: 'y', y0: mean, y1: mean, line: { color: '#5b6572', width: 1, dash: 'dot' } }],
      annotations: [note(notes, options, 'bottom')],
    }),
  };
}

// The prompt spectra in the laboratory: the neutrons' χ(E) per MeV
// (normalised to 1) on logarithmic axes, and the gamma rays per MeV per
// fission; each with its means written beside it.
export function spectraFigure({ caseDoc }, options) {
  const neutrons = positive(RESULT.neutronSpectrum(caseDoc));
  const gammas = positive(RESULT.gammaSpectrum(caseDoc));
  const data = [
    { ...line(neutrons, 'prompt neutrons χ(E)', '#0072B2', 2), meta: 'result', hovertemplate: '%{x:.3g} MeV: %{y:.3e} per MeV<extra>neutrons</extra>' },
    { ...line(gammas, 'prompt γ rays', '#D55E00', 2), xaxis: 'x2', yaxis: 'y2', meta: 'result', hovertemplate: '%{x:.3g} MeV: %{y:.3e} per MeV per fission<extra>γ rays</extra>' },
  ];
  const decades = (s, n) => [Math.log10(Math.max(...s.y)) - n, Math.log10(Math.max(...s.y)) + 0.3];
  const highestGamma = Math.max(...gammas.x.filter((_, i) => gammas.y[i] >= 1e-5 * Math.max(...gammas.y)));
  return {
    data,
    layout: layout(options, {
      grid: { rows: 2, columns: 1, pattern: 'independent', roworder: 'top to bottom', ygap: 0.32 },
      xaxis: axis(options.narrow ? 'Neutron energy, laboratory (MeV)' : 'Prompt-neutron energy in the laboratory (MeV)', { type: 'log', exponentformat: 'power' }),
      yaxis: axis('χ(E) per MeV', { type: 'log', range: decades(neutrons, 6), exponentformat: 'power' }),
      xaxis2: axis('Prompt γ-ray energy (MeV)', { range: [0, highestGamma] }),
      yaxis2: axis('γ rays per MeV per fission', { type: 'log', range: decades(gammas, 5), exponentformat: 'power' }),
      showlegend: false,
      annotations: [
        { ...note([`⟨E⟩ = ${fissionEnergy(caseDoc, 'prompt_neutron_mean_energy_lab').toFixed(3)} MeV`], options, 'bottom', 'left'), xref: 'x domain', yref: 'y domain' },
        {
          ...note([`${fissionEnergy(caseDoc, 'prompt_gamma_multiplicity').toFixed(2)} γ rays, ${fissionEnergy(caseDoc, 'prompt_gamma_energy').toFixed(2)} MeV per fission`], options, 'top'),
          xref: 'x2 domain', yref: 'y2 domain',
        },
      ],
    }),
  };
}

// The points of a series with a value above 0 (a logarithmic axis has no place for the others).
function positive(s) {
  const keep = s.y.map((y) => y > 0);
  return { x: s.x.filter((_, i) => keep[i]), y: s.y.filter((_, i) => keep[i]) };
}

// A filter of series against A to the masses whose pre-neutron yield is at
// least 1e-4 of the largest.
function worthDrawing(caseDoc) {
  const preMass = RESULT.preMass(caseDoc);
  const yieldOf = new Map(preMass.x.map((A, i) => [A, preMass.y[i]]));
  const top = Math.max(...preMass.y);
  return (s) => {
    const keep = s.x.map((A) => (yieldOf.get(A) ?? 0) >= 1e-4 * top);
    return { x: s.x.filter((_, i) => keep[i]), y: s.y.filter((_, i) => keep[i]) };
  };
}

// Lines written in a corner of the plotting area: `where` 'top' or
// 'bottom', `side` 'right' or 'left'.
function note(lines, options, where, side = 'right') {
  return {
    xref: 'x domain', yref: 'y domain', x: side === 'right' ? 0.98 : 0.02, y: where === 'top' ? 0.96 : 0.04,
    xanchor: side, yanchor: where, align: side, showarrow: false, text: lines.join('<br>'), font: { size: options.narrow ? 10 : 12 },
    bgcolor: 'rgba(255,255,255,0.75)',
  };
}

// The ±1σ band of the samples around a distribution: the lower edge, then
// the upper filled down to it; a yield below 0 at the lower edge is drawn at
// a thousandth of the central value, which a logarithmic axis can show.
function bandTraces(band, name) {
  const lower = band.central.map((c, i) => Math.max(c - band.sigma[i], 1e-3 * c));
  const upper = band.central.map((c, i) => c + band.sigma[i]);
  const style = { type: 'scatter', mode: 'lines', line: { width: 0, color: BAND_COLOUR }, legendgroup: 'band' };
  return [
    { ...style, x: band.x, y: lower, name: `${name} − 1σ`, showlegend: false, hoverinfo: 'skip' },
    {
      ...style, x: band.x, y: upper, name: `±1σ of ${band.samples} samples, ${name}`, fill: 'tonexty', fillcolor: BAND_FILL,
      customdata: band.sigma.map((s, i) => [band.central[i], s]),
      hovertemplate: `%{x}: %{customdata[0]:.3e} ± %{customdata[1]:.1e}<extra>${band.samples} samples</extra>`,
    },
  ];
}

// The kept curves of a plot as faint traces on their axes, each named
// after the case it was pinned from (a scan's curve names its system itself).
export function pinnedTraces(pins) {
  return pins.flatMap((pin, i) => pin.traces.map((t) => ({
    x: t.x, y: t.y, type: 'scatter', mode: 'lines', name: `pinned: ${pin.label ? `${pin.label} · ` : ''}${t.name}`,
    xaxis: t.xaxis, yaxis: t.yaxis,
    line: { color: PIN_COLOURS[i % PIN_COLOURS.length], width: 1.6, dash: PIN_DASHES[i % PIN_DASHES.length] },
    hovertemplate: `%{x}: %{y:.4e}<extra>${pin.label || t.name}</extra>`,
  })));
}
