// The figures of the page as Plotly data and layouts, built from the
// explorer's JSON of a case and, when one is chosen, the comparison with an
// evaluated file.  Pure functions: main.js draws them.

import {
  CHANNELS, series, channelRows, postNeutronMassYields, neutronsByMass, combinedMassYields,
  fragmentPropertiesByMass, nuclideGrid, evenOddEffect, summaryValue,
} from './report.js';

// Colour-blind-safe channel colours (Okabe and Ito), the symmetric channel grey.
export const CHANNEL_COLOURS = ['#8c8c8c', '#0072B2', '#009E73', '#56B4E9', '#CC79A7', '#E69F00', '#D55E00'];
const CHANNEL_KIND = [
  'symmetric', 'asymmetric', 'asymmetric', 'asymmetric', 'asymmetric, light shell',
  'symmetric, shells of 1', 'symmetric, shells of 2',
];
const TOTAL_COLOUR = '#111111';
const POST_COLOUR = '#6a3d9a';
const EVALUATED_COLOUR = '#c1121f';
// Channels with a smaller share of fission are left off the plot (the table lists them).
const SMALLEST_CHANNEL_SHARE = 1e-6;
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

function layout(extra) {
  return {
    font: FONT,
    margin: { l: 72, r: 16, t: 12, b: 56 },
    paper_bgcolor: '#ffffff',
    plot_bgcolor: '#ffffff',
    hovermode: 'closest',
    legend: { bgcolor: 'rgba(255,255,255,0.85)', bordercolor: '#d8dde3', borderwidth: 1, font: { size: 12 } },
    ...extra,
  };
}

function percent(fraction) {
  return `${(100 * fraction).toPrecision(3)} %`;
}

export function channelName(row) {
  const where = row.position > 0 ? `, A≈${Math.round(row.position)}` : '';
  return `ch ${row.channel} ${CHANNEL_KIND[row.channel]}${where}`;
}

// A log axis from `floor` times the largest value up to a little above it.
function logRange(values, floor) {
  const top = Math.max(...values.filter((v) => v > 0));
  return [Math.log10(top * floor), Math.log10(top * 2.5)];
}

// x range covering the keys whose value is above the axis' lower end.
function keyRange(x, y, lowest) {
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
function distributionLayout(xTitle, yTitle, yRange, xRange, compared) {
  const main = axis(yTitle, { type: 'log', range: yRange, exponentformat: 'power', domain: compared ? [0.3, 1] : [0, 1] });
  const extra = compared
    ? {
        yaxis2: axis('model / evaluated', {
          type: 'log', domain: [0, 0.22], range: [-1, 1], tickvals: [0.1, 0.3, 1, 3, 10], ticktext: ['0.1', '0.3', '1', '3', '10'],
        }),
        shapes: [{ type: 'line', xref: 'paper', x0: 0, x1: 1, yref: 'y2', y0: 1, y1: 1, line: { color: '#5b6572', width: 1, dash: 'dot' } }],
      }
    : {};
  return layout({
    xaxis: axis(xTitle, { range: xRange, anchor: compared ? 'y2' : 'y' }),
    yaxis: main,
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

// Y(A): the total, each channel's part, post-neutron yields when present,
// pinned curves, and the evaluated yields with the ratio below.
export function massFigure(caseDoc, comparison, pins) {
  const table = caseDoc.tables.mass_yields;
  const total = series(table, 'pre_neutron_yield_A');
  const rows = channelRows(caseDoc);
  const yRange = logRange(total.y, 1e-6);
  const lowest = Math.pow(10, yRange[0]);
  const data = [];
  for (let k = 0; k < CHANNELS; ++k) {
    const part = series(table, 'pre_neutron_yield_A', k);
    if (!part || !(rows[k].yield >= SMALLEST_CHANNEL_SHARE)) continue;
    data.push({
      ...part, type: 'scatter', mode: 'lines', name: `${channelName(rows[k])} · ${percent(rows[k].yield)}`,
      line: { color: CHANNEL_COLOURS[k], width: 1.6 },
      hovertemplate: `A %{x}: %{y:.3e}<extra>ch ${k}</extra>`,
    });
  }
  data.push({
    ...total, type: 'scatter', mode: 'lines+markers', name: 'total, pre-neutron',
    line: { color: TOTAL_COLOUR, width: 2.4 }, marker: { color: TOTAL_COLOUR, size: 3.5 },
    hovertemplate: 'A %{x}: %{y:.4e}<extra>pre-neutron</extra>',
  });
  const post = postNeutronMassYields(caseDoc);
  if (post) {
    data.push({
      ...series(post.table, 'post_neutron_yield_A'), type: 'scatter', mode: 'lines', name: 'total, post-neutron',
      line: { color: POST_COLOUR, width: 2.2, dash: 'dash' },
      hovertemplate: 'A %{x}: %{y:.4e}<extra>post-neutron</extra>',
    });
  }
  const combined = combinedMassYields(caseDoc);
  if (combined) {
    for (const [quantity, name, colour] of [
      ['combined_pre_neutron_yield_A', 'all chances, pre-neutron', TOTAL_COLOUR],
      ['combined_post_neutron_yield_A', 'all chances, post-neutron', POST_COLOUR],
    ]) {
      data.push({
        ...series(combined, quantity), type: 'scatter', mode: 'lines', name,
        line: { color: colour, width: 2, dash: 'dot' },
        hovertemplate: `A %{x}: %{y:.4e}<extra>${name}</extra>`,
      });
    }
  }
  pins.forEach((pin, i) => data.push({
    x: pin.x, y: pin.y, type: 'scatter', mode: 'lines', name: `pinned: ${pin.name}`,
    line: { color: '#6b7480', width: 1.6, dash: PIN_DASHES[i % PIN_DASHES.length] },
  }));
  if (comparison) {
    data.push(evaluatedTrace(comparison.mass_yields.evaluated, `${evaluatedName(comparison)} (post-neutron)`));
    data.push(ratioTrace(comparison.mass_yields.ratio, 'A'));
  }
  return {
    data,
    layout: distributionLayout('Fragment mass number A', 'Y(A) per fission', yRange, keyRange(total.x, total.y, lowest), !!comparison),
  };
}

// Y(Z): even and odd Z marked apart, the global even-odd effect written
// on the plot, the evaluated yields.
export function elementFigure(caseDoc, comparison) {
  const table = caseDoc.tables.element_yields;
  const total = series(table, 'pre_neutron_yield_Z');
  const yRange = logRange(total.y, 1e-5);
  const lowest = Math.pow(10, yRange[0]);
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
  data.push({ ...total, type: 'scatter', mode: 'lines', name: 'total', showlegend: false, line: { color: TOTAL_COLOUR, width: 1.2 }, hoverinfo: 'skip' });
  data.push(parity(true), parity(false));
  const notes = [`model δ<sub>Z</sub> = ${percent(summaryValue(caseDoc, 'even_odd_effect_Z'))}`];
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
    layout: distributionLayout('Fragment proton number Z', 'Y(Z) per fission', yRange, keyRange(total.x, total.y, lowest), !!comparison),
  };
  // Under the symmetric valley, where no yield is drawn.
  figure.layout.annotations = [{
    xref: 'x domain', yref: 'y domain', x: 0.5, y: 0.03, xanchor: 'center', yanchor: 'bottom', align: 'center',
    showarrow: false, text: notes.join('<br>'), font: { size: 12 }, bgcolor: 'rgba(255,255,255,0.7)',
  }];
  return figure;
}

// N against Z, coloured by log10 Y(N,Z), the line N = Z·N_CN/Z_CN of
// unchanged charge density for orientation.
export function chartFigure(caseDoc, symbols) {
  const grid = nuclideGrid(caseDoc);
  const z = grid.Y.map((row) => row.map((y) => (y > 0 ? Math.log10(y) : null)));
  const top = Math.max(...z.flat().filter((v) => v !== null));
  const names = grid.Z.map((Z) => grid.N.map((N) => `${symbols[Z] ?? 'Z' + Z}-${N + Z}`));
  const [Zc, Ac] = compoundOf(caseDoc, symbols);
  const ucd = {
    x: [grid.N[0], grid.N[grid.N.length - 1]],
    y: [grid.N[0] * Zc / (Ac - Zc), grid.N[grid.N.length - 1] * Zc / (Ac - Zc)],
    type: 'scatter', mode: 'lines', name: 'N/Z of the compound nucleus', hoverinfo: 'skip',
    line: { color: '#ffffff', width: 1.5, dash: 'dot' },
  };
  return {
    data: [{
      x: grid.N, y: grid.Z, z, customdata: names, type: 'heatmap', colorscale: 'Viridis', zmin: top - 6, zmax: top,
      colorbar: { title: { text: 'log<sub>10</sub> Y(N,Z)', side: 'right' }, thickness: 14 },
      hovertemplate: '%{customdata}  (N %{x}, Z %{y})<br>Y = 10^%{z:.2f} per fission<extra></extra>',
      hoverongaps: false,
    }, ucd],
    layout: layout({
      xaxis: axis('Neutron number N', { range: [grid.N[0] - 0.5, grid.N[grid.N.length - 1] + 0.5] }),
      yaxis: axis('Proton number Z', { scaleanchor: 'x', range: [grid.Z[0] - 0.5, grid.Z[grid.Z.length - 1] + 0.5] }),
      plot_bgcolor: '#f7f9fb',
      showlegend: true,
      legend: { x: 0.99, xanchor: 'right', y: 0.02, yanchor: 'bottom', bgcolor: 'rgba(255,255,255,0.85)', font: { size: 11 } },
      margin: { l: 60, r: 10, t: 12, b: 52 },
    }),
  };
}

function compoundOf(caseDoc, symbols) {
  const m = /^(?:([A-Za-z]+)|Z(\d+))-A?(\d+)$/.exec(caseDoc.compound);
  const Z = m[1] ? symbols.indexOf(m[1]) : Number(m[2]);
  return [Z, Number(m[3])];
}

// Against A: the excitation energy at scission, the rms spin and, when a
// later library added it, the prompt neutrons per fragment.
export function fragmentFigure(caseDoc) {
  const props = fragmentPropertiesByMass(caseDoc, 1e-5);
  const nu = neutronsByMass(caseDoc);
  const rows = nu ? 3 : 2;
  const gap = 0.06;
  const height = (1 - gap * (rows - 1)) / rows;
  const domain = (i) => [1 - (i + 1) * height - i * gap, 1 - i * height - i * gap];
  const line = (x, y, name, yaxis, colour, unit) => ({
    x, y, name, yaxis, type: 'scatter', mode: 'lines+markers', showlegend: false,
    line: { color: colour, width: 1.8 }, marker: { size: 3, color: colour },
    hovertemplate: `A %{x}: %{y:.3f} ${unit}<extra>${name}</extra>`,
  });
  const data = [
    line(props.A, props.excitation, 'E* at scission', 'y', '#0072B2', 'MeV'),
    line(props.A, props.spin, 'rms spin', 'y2', '#D55E00', 'ħ'),
  ];
  const extra = {
    yaxis: axis('E* (MeV)', { domain: domain(0) }),
    yaxis2: axis('J<sub>rms</sub> (ħ)', { domain: domain(1), anchor: 'x' }),
  };
  if (nu) {
    const shown = new Set(props.A);
    const s = series(nu.table, nu.column.quantity);
    const keep = s.x.map((A) => shown.has(A));
    data.push(line(s.x.filter((_, i) => keep[i]), s.y.filter((_, i) => keep[i]), 'ν̄(A)', 'y3', '#009E73', 'neutrons'));
    extra.yaxis3 = axis('ν̄(A) (neutrons)', { domain: domain(2), anchor: 'x', rangemode: 'tozero' });
  }
  return {
    data,
    layout: layout({
      xaxis: axis('Pre-neutron fragment mass number A', { anchor: nu ? 'y3' : 'y2', range: [props.A[0] - 1, props.A[props.A.length - 1] + 1] }),
      ...extra,
      margin: { l: 72, r: 16, t: 12, b: 52 },
    }),
  };
}
