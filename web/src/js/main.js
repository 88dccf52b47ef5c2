// The page: the system chosen in the controls, one calculation a change
// (debounced; a newer request cancels the one before), the figures redrawn
// in place.  The address keeps the case, so a reload or a shared link
// shows the same view.
//
// A case comes in two answers of the server, each with the tables it
// needs: the distributions first (the plots at the top of the page), the
// nuclide tables after (the chart, the fragments, the isomers), so that
// neither waits for the other's rendering.

import { ApiError, caseQuery, comparisonQuery, endfQuery, getJson } from './api.js';
import {
  PROJECTILES, SLIDER_STEPS, energyLabel, energyText, energyToSlider, rangeText, readEnergyInput, readEnergy, sliderToEnergy,
} from './energy.js';
import { nuclideName, parseNuclide } from './nuclide.js';
import {
  PLOT_CONFIG, chainFigure, chartFigure, cumulativeFigure, elementFigure, energyOfComparison, fragmentFigure,
  isomericRatioFigure, kineticEnergyFigure, massFigure, neutronFigure, pinnedTraces, scanFigure, spectraFigure,
} from './plots.js';
import { hasLaterChances, neutronsByMass, summaryValue } from './report.js';
import { SCAN_QUANTITIES, scanKeys, scanPoints, scanQuery } from './scan.js';
import { fillChannelTable, fillComparisonTable, fillCumulativeTable, fillIsomerTable, fillSummaryTable } from './tables.js';

const $ = (id) => document.getElementById(id);
const els = {
  top: document.querySelector('header.top'), fold: $('fold-controls'),
  controls: $('controls'), system: $('system'), systemLabel: $('system-label'), projectile: $('projectile'),
  slider: $('energy-slider'), energy: $('energy-text'), energyLabel: $('energy-label'), energyRange: $('energy-range'),
  spin: $('spin'), file: $('evaluated-file'), evaluatedEnergy: $('evaluated-energy'), isomers: $('isomers'), scale: $('scale'),
  samples: $('samples'), kineticNote: $('kinetic-note'), spectraNote: $('spectra-note'),
  csv: $('download-csv'), json: $('download-json'), comparisonLink: $('download-comparison'),
  endf: $('download-endf'), endfEnergies: $('endf-energies'),
  status: $('status'), caseLine: $('case-line'), panels: $('panels'),
  massNote: $('mass-note'), elementNote: $('element-note'), neutronNote: $('neutron-note'), chartNote: $('chart-note'),
  fragmentNote: $('fragment-note'), fragmentPlot: $('fragment-plot'),
  channelTable: $('channel-table'), summaryTable: $('summary-table'),
  comparisonBox: $('comparison-figures'), comparisonTable: $('comparison-table'),
  isomerTable: $('isomer-table'), cumulativeTable: $('cumulative-table'),
  scanControls: $('scan-controls'), scanQuantity: $('scan-quantity'), scanKey: $('scan-key'), scanKeyLabel: $('scan-key-label'),
  scanNote: $('scan-note'),
};

// Where an error about a parameter is shown.
const FIELDS = {
  system: { input: els.system, error: $('system-error') },
  energy: { input: els.energy, error: $('energy-error') },
  spin: { input: els.spin, error: $('spin-error') },
  evaluated: { input: els.file, error: $('evaluated-error') },
  endf: { input: els.endfEnergies, error: $('endf-error') },
  scan: { input: els.scanKey, error: $('scan-error') },
};
const FIELD_OF_PARAMETER = {
  target: 'system', compound: 'system', neutron: 'energy', proton: 'energy', alpha: 'energy', photon: 'energy', excitation: 'energy',
  'above-barrier': 'energy', spontaneous: 'energy', spin: 'spin', file: 'evaluated', evaluated_energy: 'evaluated',
};

// The tables of the case's two answers.
const DISTRIBUTION_TABLES = [
  'summary', 'channels', 'mass_yields', 'element_yields', 'prompt_neutrons', 'post_neutron_mass_yields', 'neutrons_by_mass',
  'neutron_multiplicity', 'fission_chances', 'combined_neutrons', 'combined_mass_yields', 'combined_element_yields',
  'combined_neutrons_by_mass', 'combined_neutron_multiplicity', 'isomeric_ratios', 'chain_yields', 'decay_summary',
  'fission_energy', 'energy_by_mass', 'prompt_spectra', 'combined_fission_energy', 'combined_energy_by_mass',
  'combined_prompt_spectra',
];
// The tables of the uncertainty band, asked for with the samples once the case is drawn;
// with the isomers shown, that of the chain yields too.
const UNCERTAINTY_TABLES = ['uncertainty_summary', 'mass_yield_uncertainties', 'charge_yield_uncertainties'];
const CHAIN_UNCERTAINTY_TABLE = 'chain_yield_uncertainties';
// The choices of the band's samples: each sample is a calculation of the case.
const SAMPLE_CHOICES = ['0', '8', '16', '32'];
const NUCLIDE_TABLES = ['nuclide_yields', 'combined_nuclide_yields', 'isomeric_yields', 'cumulative_yields'];

const MOST_PINS = 6;
// Systems people study most, offered as the box is typed in.
const COMMON_SYSTEMS = {
  target: ['U-233', 'U-235', 'U-238', 'Th-232', 'Np-237', 'Pu-239', 'Pu-241', 'Am-241', 'Cm-245'],
  compound: ['U-234', 'U-236', 'U-239', 'Pu-240', 'Pu-242', 'Cm-244', 'Cm-248', 'Cf-252', 'Fm-256'],
};
const NARROW = window.matchMedia('(max-width: 700px)');

const state = {
  projectile: 'neutron',
  system: 'U-235',
  energyText: '0.0253eV',
  spin: '0',
  file: '',
  evaluatedEnergyMeV: null,
  isomers: false,
  scale: 'log',
  samples: '0',
};
const page = {
  symbols: [],        // element symbols by Z
  adds: {},           // nucleons each projectile brings, by its parameter
  shown: null,        // {caseDoc, comparison, nuclides} on the plots
  scan: null,         // the scan drawn: {quantity, name, energyTitle, points, system}
  scanDocuments: new Map(),  // scan answers by request, kept for other keys of the same quantity
  scanRequest: null,
  request: null,      // the AbortController of the request under way
  timer: null,
  firstChange: null,  // when the first change not yet asked for was made
  energyTimer: null,
  renders: 0,
  onScreen: new Set(),  // plot elements in view
  outdated: new Set(),  // plots not yet drawn for the case shown
  generation: 0,        // of the drawing under way
};

// Each plot, what it needs and how it is drawn: `needs` the nuclide
// tables, the isomers or a scan.  Drawing takes a good part of the time of
// an update: a plot out of view is drawn when it comes into view, and the
// plots in view one a frame, the mass plot first, so that the slider stays
// responsive and a newer case cuts an older short.  A panel is a section of
// index.html and a line here; `band` marks the plots that draw the
// uncertainty band, redrawn when its samples arrive.
const PLOTS = [
  { id: 'mass-plot', figure: massFigure, band: true },
  { id: 'element-plot', figure: elementFigure, band: true },
  { id: 'neutron-plot', figure: neutronFigure },
  { id: 'kinetic-plot', figure: kineticEnergyFigure },
  { id: 'spectra-plot', figure: spectraFigure },
  { id: 'chart-plot', figure: chartFigure, needs: 'nuclides' },
  { id: 'fragment-plot', figure: fragmentFigure, needs: 'nuclides' },
  { id: 'scan-plot', figure: (shown, options) => scanPlot(shown, options), needs: 'scan' },
  { id: 'isomeric-plot', figure: isomericRatioFigure, needs: 'isomers' },
  { id: 'cumulative-plot', figure: cumulativeFigure, needs: 'isomers' },
  { id: 'chain-plot', figure: chainFigure, needs: 'isomers', band: true },
].map((plot) => ({ ...plot, element: $(plot.id), pins: [], drawn: null }));

function isTarget(projectile) {
  return PROJECTILES[projectile].system === 'target';
}

// ---- Controls ----

function showFieldError(field, message) {
  FIELDS[field].error.textContent = message;
  FIELDS[field].input.setAttribute('aria-invalid', 'true');
}

function clearFieldErrors(which) {
  for (const field of which) {
    FIELDS[field].error.textContent = '';
    FIELDS[field].input.setAttribute('aria-invalid', 'false');
  }
}

function setStatus(text, kind = '') {
  els.status.textContent = text;
  els.status.className = `status ${kind}`;
}

function configureEnergy() {
  const p = PROJECTILES[state.projectile];
  const spontaneous = p.low === null;
  els.systemLabel.textContent = isTarget(state.projectile) ? 'Target' : 'Compound nucleus';
  $('element-list').replaceChildren(...COMMON_SYSTEMS[p.system].map((name) => new Option(name)));
  els.energyLabel.textContent = p.label;
  els.energyRange.textContent = rangeText(state.projectile);
  els.slider.disabled = spontaneous;
  els.energy.disabled = spontaneous;
  if (spontaneous) {
    els.energy.value = '';
    els.slider.setAttribute('aria-valuetext', 'no energy');
    return;
  }
  els.energy.value = state.energyText;
  syncSlider();
}

function syncSlider() {
  const MeV = readEnergy(state.energyText);
  if (MeV === null) return;
  els.slider.value = energyToSlider(MeV, state.projectile);
  els.slider.setAttribute('aria-valuetext', energyLabel(MeV));
}

function applyStateToControls() {
  els.system.value = state.system;
  els.projectile.value = state.projectile;
  els.spin.value = state.spin;
  els.isomers.checked = state.isomers;
  els.scale.value = state.scale;
  els.samples.value = state.samples;
  configureEnergy();
}

// The system of the other kind: U-235 as a target is U-236 as a compound nucleus of neutron capture.
function convertSystem(from, to) {
  const nuclide = parseNuclide(state.system, page.symbols);
  if (!nuclide || isTarget(from) === isTarget(to)) return;
  const sign = isTarget(from) ? 1 : -1;
  const bring = page.adds[isTarget(from) ? from : to];
  state.system = nuclideName({ Z: nuclide.Z + sign * bring.Z, A: nuclide.A + sign * bring.A }, page.symbols);
}

// A spin the compound nucleus of the system can have: half-whole for an odd
// mass number, whole for an even one (a photon on U-235 makes U-235, a
// neutron U-236), the spin typed moved by a half where it cannot be.
function fitSpinToCompound(projectile) {
  const nuclide = parseNuclide(state.system, page.symbols);
  const spin = Number(state.spin);
  if (!nuclide || !Number.isFinite(spin)) return;
  const oddA = (nuclide.A + (isTarget(projectile) ? page.adds[projectile].A : 0)) % 2 === 1;
  const halfWhole = !Number.isInteger(spin);
  if (oddA === halfWhole) return;
  state.spin = String(oddA ? spin + 0.5 : spin - 0.5);
  els.spin.value = state.spin;
}

function onProjectileChange() {
  const next = els.projectile.value;
  convertSystem(state.projectile, next);
  state.projectile = next;
  fitSpinToCompound(next);
  const p = PROJECTILES[next];
  const MeV = readEnergy(state.energyText);
  if (p.low !== null && (MeV === null || MeV < p.low || MeV > p.high)) state.energyText = energyText(p.start);
  els.system.value = state.system;
  clearFieldErrors(['energy']);
  configureEnergy();
  schedule(0);
}

function onSlider() {
  const MeV = sliderToEnergy(Number(els.slider.value), state.projectile);
  state.energyText = energyText(MeV);
  els.energy.value = state.energyText;
  els.slider.setAttribute('aria-valuetext', energyLabel(MeV));
  clearFieldErrors(['energy']);
  schedule(60, 250);
}

// The typed energy in the form the API takes ("0.0253 eV" is sent as
// "0.0253eV"): a valid one clears the field's error at once and is asked
// for; an invalid one says why beside the field (after a pause in typing,
// or at once when it is entered) and asks for nothing.
function onEnergyTyped(entered) {
  clearTimeout(page.energyTimer);
  const read = readEnergyInput(els.energy.value);
  if (read.error) {
    const show = () => showFieldError('energy', read.error);
    if (entered) show();
    else page.energyTimer = setTimeout(show, 900);
    return;
  }
  clearFieldErrors(['energy']);
  if (entered) els.energy.value = read.text;
  const changed = read.text !== state.energyText;
  state.energyText = read.text;
  syncSlider();
  if (changed || entered) schedule(entered ? 0 : 500);
}

function onEvaluatedFile() {
  state.file = els.file.value;
  state.evaluatedEnergyMeV = null;
  els.evaluatedEnergy.replaceChildren(new Option('nearest energy', ''));
  els.evaluatedEnergy.disabled = !state.file;
  clearFieldErrors(['evaluated']);
  schedule(0);
}

function fillEvaluatedEnergies(comparison) {
  const options = [new Option('nearest energy', '')];
  for (const eV of comparison.energies_eV) {
    const option = new Option(energyOfComparison({ energy_eV: eV }), String(eV * 1e-6));
    option.selected = state.evaluatedEnergyMeV !== null && Math.abs(eV * 1e-6 - state.evaluatedEnergyMeV) <= 1e-9 * eV * 1e-6;
    options.push(option);
  }
  els.evaluatedEnergy.replaceChildren(...options);
  els.evaluatedEnergy.disabled = false;
}

function setFolded(folded) {
  els.top.classList.toggle('folded', folded);
  els.fold.setAttribute('aria-expanded', String(!folded));
  els.fold.textContent = folded ? 'Change the case' : 'Hide the controls';
}

function wireControls() {
  els.controls.addEventListener('submit', (event) => {
    event.preventDefault();
    schedule(0);
  });
  els.fold.addEventListener('click', () => setFolded(!els.top.classList.contains('folded')));
  els.system.addEventListener('input', () => {
    state.system = els.system.value.trim();
    schedule(350);
  });
  els.system.addEventListener('change', () => schedule(0));
  els.projectile.addEventListener('change', onProjectileChange);
  els.slider.addEventListener('input', onSlider);
  els.energy.addEventListener('input', () => onEnergyTyped(false));
  els.energy.addEventListener('change', () => onEnergyTyped(true));
  els.spin.addEventListener('input', () => {
    state.spin = els.spin.value.trim() || '0';
    schedule(300);
  });
  els.file.addEventListener('change', onEvaluatedFile);
  els.evaluatedEnergy.addEventListener('change', () => {
    state.evaluatedEnergyMeV = els.evaluatedEnergy.value === '' ? null : Number(els.evaluatedEnergy.value);
    schedule(0);
  });
  els.isomers.addEventListener('change', () => {
    state.isomers = els.isomers.checked;
    schedule(0);
  });
  els.scale.addEventListener('change', () => {
    state.scale = els.scale.value;
    redrawAll();
    history.replaceState(null, '', addressOfState());
  });
  els.samples.addEventListener('change', () => {
    state.samples = els.samples.value;
    schedule(0);
  });
  els.endfEnergies.addEventListener('input', updateEndfLink);
  for (const tools of document.querySelectorAll('.panel-tools')) {
    const plot = PLOTS.find((p) => p.id === tools.dataset.plot);
    tools.querySelector('.pin')?.addEventListener('click', () => pin(plot));
    tools.querySelector('.unpin')?.addEventListener('click', () => unpin(plot));
    tools.querySelector('.save-image').addEventListener('click', () => saveImage(plot, tools.querySelector('.save-image')));
  }
  wireScan();
  NARROW.addEventListener('change', redrawAll);
  let resized = null;
  window.addEventListener('resize', () => {
    clearTimeout(resized);
    resized = setTimeout(() => {
      if (PLOTS.some((p) => p.drawn && p.legendBelow !== viewOptions(p).legendBelow)) redrawAll();
    }, 200);
  });
}

// ---- Requests ----

// An update `delay` ms after the last change, and while changes keep coming
// (a slider dragged), at least every `longest` ms after the first of them.
function schedule(delay, longest = Infinity) {
  clearTimeout(page.timer);
  const now = performance.now();
  page.firstChange ??= now;
  page.timer = setTimeout(update, Math.max(0, Math.min(delay, page.firstChange + longest - now)));
  els.panels.dataset.idle = 'false';
}

function withIsomers(query) {
  if (state.isomers) query.set('isomers', '1');
  return query;
}

function addressOfState() {
  const query = withIsomers(state.file ? comparisonQuery(state) : caseQuery(state));
  if (state.scale !== 'log') query.set('scale', state.scale);
  if (state.samples !== '0') query.set('samples', state.samples);
  return `?${query}`;
}

async function update() {
  page.timer = null;
  page.firstChange = null;
  page.request?.abort();
  const request = new AbortController();
  page.request = request;
  const query = withIsomers(caseQuery(state));
  const started = performance.now();
  setStatus(`Calculating ${state.system}…`, 'busy');
  try {
    const distributions = getJson(`/api/calculate?${query}&tables=${DISTRIBUTION_TABLES}`, request.signal);
    const nuclides = getJson(`/api/calculate?${query}&tables=${NUCLIDE_TABLES}`, request.signal);
    nuclides.catch(() => {});  // its failure is the distributions' one, reported with them
    const comparison = state.file
      ? getJson(`/api/compare?${withIsomers(comparisonQuery(state))}`, request.signal).catch((e) => e)
      : null;
    const [calculated, compared] = await Promise.all([distributions, comparison]);
    if (compared?.name === 'AbortError') return;
    clearFieldErrors(['system', 'energy', 'spin', 'evaluated']);
    const comparisonDoc = compared instanceof Error ? null : compared?.body ?? null;
    if (compared instanceof Error) showError(compared);
    const caseDoc = calculated.body.cases[0];
    await render(caseDoc, comparisonDoc);
    if (page.request !== request) return;  // a newer case is on its way
    const detail = await nuclides;
    if (page.request !== request) return;
    Object.assign(caseDoc.tables, detail.body.cases[0].tables);
    await renderNuclides();
    if (page.request !== request) return;
    if (comparisonDoc) fillEvaluatedEnergies(comparisonDoc);
    const drawn = Math.round(performance.now() - started);
    const server = calculated.serverMilliseconds === null ? '' : `calculation ${calculated.serverMilliseconds.toFixed(0)} ms; `;
    setStatus(`${server}answered and drawn in ${drawn} ms`);
    if (state.samples !== '0' && !(await renderBand(caseDoc, request))) return;
    history.replaceState(null, '', addressOfState());
    els.panels.dataset.renders = String(++page.renders);
    rescanIfSystemChanged();
  } catch (error) {
    if (error.name === 'AbortError') return;
    showError(error);
    els.panels.classList.add('stale');
  } finally {
    if (page.request === request) page.request = null;
    // Whether the page shows what the controls ask for, with nothing more on its way.
    if (page.request === null && page.timer === null) els.panels.dataset.idle = 'true';
  }
}

function showError(error) {
  if (!(error instanceof ApiError)) {
    setStatus(`The server cannot be reached: ${error.message}`, 'failed');
    return;
  }
  const field = FIELD_OF_PARAMETER[error.parameter];
  if (field) showFieldError(field, error.message);
  if (field !== 'evaluated') setStatus(field ? 'Not calculated: see the message by the field.' : error.message, 'failed');
}

// ---- Drawing ----

// A legend beside a plot takes a fifth of its width and more: only where
// the plot is wide.
const WIDEST_PLOT_WITH_LEGEND_BELOW = 900;

function viewOptions(plot) {
  return {
    scale: state.scale, narrow: NARROW.matches, symbols: page.symbols,
    legendBelow: plot.element.clientWidth < WIDEST_PLOT_WITH_LEGEND_BELOW,
  };
}

function ready(plot) {
  if (!page.shown) return false;
  if (plot.needs === 'nuclides') return page.shown.nuclides;
  if (plot.needs === 'isomers') return page.shown.nuclides && !!page.shown.caseDoc.tables.isomeric_yields;
  if (plot.needs === 'scan') return page.scan !== null;
  return true;
}

function draw(plot) {
  const options = viewOptions(plot);
  const figure = plot.figure(page.shown, options);
  plot.drawn = figure;
  plot.legendBelow = options.legendBelow;
  figure.data.push(...pinnedTraces(plot.pins));
  return Plotly.react(plot.element, figure.data, figure.layout, {
    ...PLOT_CONFIG,
    toImageButtonOptions: { ...PLOT_CONFIG.toImageButtonOptions, filename: imageName(plot) },
  });
}

function imageName(plot) {
  const name = document.querySelector(`.panel-tools[data-plot="${plot.id}"] .save-image`)?.dataset.name ?? plot.id;
  return `${name}_${page.shown ? caseTag(page.shown.caseDoc) : 'case'}`;
}

function caseTag(caseDoc) {
  const energy = caseDoc.projectile === 'spontaneous' ? 'sf' : `${caseDoc.projectile}_${energyText(caseDoc.energy_MeV)}`;
  return `${caseDoc.system}_${energy}_J${caseDoc.spin_hbar}`;
}

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

function countOutdated() {
  els.panels.dataset.outdated = String(page.outdated.size);
}

async function drawPlot(plot) {
  page.outdated.delete(plot);
  countOutdated();
  await draw(plot);
}

// Marks the plots of `which` that can be drawn as outdated, then draws
// those outdated in view, one a frame; the others wait until they come
// into view.
async function drawPlots(which) {
  const generation = ++page.generation;
  for (const plot of which) if (ready(plot)) page.outdated.add(plot);
  countOutdated();
  for (const plot of PLOTS) {
    if (generation !== page.generation) return;
    if (!page.outdated.has(plot) || !page.onScreen.has(plot.element)) continue;
    await drawPlot(plot);
    await nextFrame();
  }
}

function redrawAll() {
  if (page.shown) drawPlots(PLOTS);
}

function watchPlotsInView() {
  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      const plot = PLOTS.find((p) => p.element === entry.target);
      if (!entry.isIntersecting) {
        page.onScreen.delete(entry.target);
        continue;
      }
      page.onScreen.add(entry.target);
      if (page.outdated.has(plot)) drawPlot(plot);
    }
  });
  for (const plot of PLOTS) observer.observe(plot.element);
}

async function render(caseDoc, comparison) {
  page.shown = { caseDoc, comparison, nuclides: false };
  page.outdated.clear();
  const later = hasLaterChances(caseDoc);
  const parts = later ? 'bold: combined over the chances of multiple-chance fission; faint: the first chance and its channels'
    : 'each channel’s part';
  els.massNote.textContent = `pre-neutron fragments (solid) and after prompt neutrons (dashed); ${parts}`;
  els.elementNote.textContent = `filled: even Z, open: odd Z${later ? '; combined over the chances, the first chance faint' : ''}`;
  els.neutronNote.textContent = `P(ν) of a fission and ν̄(A) per fragment${later ? ', combined over the chances (first chance faint)' : ''}`;
  const combined = later ? ', combined over the chances' : '';
  els.kineticNote.textContent = `mean total kinetic energy TKE(A) by pre-neutron fragment mass${later ? combined + ' (first chance faint)' : ''}`;
  els.spectraNote.textContent = `in the laboratory, per fission${later ? combined + ', the neutrons before fission counted' : ''}`;
  for (const panel of document.querySelectorAll('.isomer-panel')) panel.hidden = !caseDoc.tables.chain_yields;
  fillChannelTable(els.channelTable, caseDoc);
  fillSummaryTable(els.summaryTable, caseDoc);
  els.comparisonBox.hidden = !comparison;
  if (comparison) fillComparisonTable(els.comparisonTable, comparison, Number(caseDoc.compound.split('-').pop().replace('A', '')));
  describeCase(caseDoc);
  updateDownloads(caseDoc);
  els.panels.classList.remove('stale');
  els.panels.dataset.case = caseDoc.description;
  els.panels.dataset.energyMev = String(caseDoc.energy_MeV);
  await drawPlots(PLOTS);
}

async function renderNuclides() {
  const { caseDoc, comparison } = page.shown;
  page.shown.nuclides = true;
  els.chartNote.textContent = caseDoc.tables.combined_nuclide_yields
    ? 'independent pre-neutron yield Y(N,Z), combined over the chances; six decades, smaller yields left empty'
    : 'independent pre-neutron yield Y(N,Z); six decades, smaller yields left empty';
  const nu = neutronsByMass(caseDoc);
  els.fragmentNote.textContent = `yield-weighted over the nuclides of each A${nu ? '; prompt neutrons per fragment' : ''}` +
    `${hasLaterChances(caseDoc) ? '; the first chance' : ''}`;
  els.fragmentPlot.classList.toggle('three-rows', !!nu);
  if (caseDoc.tables.isomeric_yields) {
    fillIsomerTable(els.isomerTable, caseDoc, comparison, page.symbols);
    fillCumulativeTable(els.cumulativeTable, caseDoc, comparison, page.symbols);
  }
  await drawPlots(PLOTS.filter((p) => p.needs === 'nuclides' || p.needs === 'isomers' || p.needs === 'scan'));
}

// Asks for the case with the band's samples (only once the case is drawn,
// so that a slider dragged does not ask for the samples of every step) and
// redraws the plots with the band; false when a newer case is on its way.
// The samples are calculated with the isomers only while they are shown,
// for the band of the chain yields: the isomers share each product's yield
// among its states and leave Y(A) and Y(Z) as they are, and they take each
// sample longer.  A band that cannot be calculated leaves the plots without
// it and says why.
async function renderBand(caseDoc, request) {
  const query = caseQuery(state);
  const tables = [...UNCERTAINTY_TABLES];
  if (state.isomers) {
    query.set('isomers', '1');
    tables.push(CHAIN_UNCERTAINTY_TABLE);
  }
  const started = performance.now();
  const drawn = els.status.textContent;
  setStatus(`Sampling ${state.samples} parameter sets for the uncertainty band…`, 'busy');
  let sampled;
  try {
    sampled = await getJson(`/api/calculate?${query}&samples=${state.samples}&tables=${tables}`, request.signal);
  } catch (error) {
    if (error.name === 'AbortError') return false;
    setStatus(`No uncertainty band: ${error.message}`, 'failed');
    return true;
  }
  if (page.request !== request) return false;
  Object.assign(caseDoc.tables, sampled.body.cases[0].tables);
  await drawPlots(PLOTS.filter((p) => p.band));
  setStatus(`${drawn}; band of ${state.samples} samples in ${Math.round(performance.now() - started)} ms`);
  return page.request === request;
}

function describeCase(caseDoc) {
  const excitation = summaryValue(caseDoc, 'excitation_energy');
  const barrier = summaryValue(caseDoc, 'fission_barrier');
  els.caseLine.textContent = `${caseDoc.description} — compound nucleus ${caseDoc.compound}, ` +
    `E* = ${excitation.toFixed(2)} MeV, B_f = ${barrier.toFixed(2)} MeV`;
  document.title = `${caseDoc.description} · Fission yields`;
}

function updateDownloads(caseDoc) {
  const query = withIsomers(caseQuery(state));
  const tag = caseTag(caseDoc);
  els.csv.href = `/api/calculate?${query}&format=csv`;
  els.csv.download = `${tag}.csv`;
  els.json.href = `/api/calculate?${query}`;
  els.json.download = `${tag}.json`;
  els.comparisonLink.hidden = !state.file;
  if (state.file) {
    els.comparisonLink.href = `/api/compare?${withIsomers(comparisonQuery(state))}`;
    els.comparisonLink.download = `${tag}_vs_${state.file.replace(/\.endf$/, '')}.json`;
  }
  updateEndfLink();
}

// An ENDF-6 file holds neutron-, proton- and photon-induced fission (at the
// energies typed) or spontaneous fission; the link is offered for those,
// named with the sub-library's letter as the server names the file.
const ENDF_FILE_TAGS = { neutron: 'n', proton: 'p', photon: 'g', spontaneous: 'sf' };

function updateEndfLink() {
  const spontaneous = state.projectile === 'spontaneous';
  const offered = state.projectile in ENDF_FILE_TAGS;
  els.endfEnergies.disabled = !offered || spontaneous;
  els.endf.setAttribute('aria-disabled', String(!offered));
  els.endf.title = offered ? 'The model\'s yields as an ENDF-6 fission-product yield file'
    : 'ENDF-6 yield files hold neutron-, proton- or photon-induced or spontaneous fission';
  const energies = els.endfEnergies.value.split(',').map((e) => readEnergyInput(e));
  const wrong = energies.find((e) => e.error);
  if (wrong && !spontaneous) {
    showFieldError('endf', wrong.error);
    els.endf.setAttribute('aria-disabled', 'true');
    return;
  }
  clearFieldErrors(['endf']);
  els.endf.href = `/api/endf?${withIsomers(endfQuery(state, energies.map((e) => e.text)))}`;
  els.endf.download = `${state.system}_${ENDF_FILE_TAGS[state.projectile]}.endf`;
}

// ---- Pins ----

// Keeps the plot's curves that stand for the case (its traces marked
// 'result') under the case's name, drawn on every later case.
function pin(plot) {
  if (!plot.drawn) return;
  const label = plot.id === 'scan-plot' ? '' : page.shown.caseDoc.description;
  const traces = plot.drawn.data.filter((t) => t.meta === 'result')
    .map((t) => ({ x: Array.from(t.x), y: Array.from(t.y), name: t.name, xaxis: t.xaxis, yaxis: t.yaxis }));
  plot.pins.push({ label, traces });
  if (plot.pins.length > MOST_PINS) plot.pins.shift();
  document.querySelector(`.panel-tools[data-plot="${plot.id}"] .unpin`).disabled = false;
  drawPlot(plot);
}

function unpin(plot) {
  plot.pins = [];
  document.querySelector(`.panel-tools[data-plot="${plot.id}"] .unpin`).disabled = true;
  if (ready(plot)) drawPlot(plot);
}

function saveImage(plot, button) {
  Plotly.downloadImage(plot.element, {
    format: 'png', filename: imageName(plot), width: plot.element.clientWidth, height: plot.element.clientHeight, scale: 2,
  });
  button.blur();
}

// ---- Energy scan ----

function scanQuantity() {
  return SCAN_QUANTITIES.find((q) => q.id === els.scanQuantity.value);
}

function configureScanKey() {
  const quantity = scanQuantity();
  const keyed = quantity.key !== null;
  els.scanKey.hidden = !keyed;
  els.scanKeyLabel.hidden = !keyed;
  if (!keyed) return;
  const defaults = { A: '140', Z: '54', nuclide: 'Cs-137' };
  els.scanKeyLabel.textContent = quantity.key === 'nuclide' ? 'Nuclide' : quantity.key;
  if (els.scanKey.dataset.kind !== quantity.key) els.scanKey.value = defaults[quantity.key];
  els.scanKey.dataset.kind = quantity.key;
}

function wireScan() {
  els.scanQuantity.replaceChildren(...SCAN_QUANTITIES.map((q) => new Option(q.label, q.id)));
  configureScanKey();
  els.scanQuantity.addEventListener('change', () => {
    configureScanKey();
    if (page.scan) runScan();
  });
  els.scanControls.addEventListener('submit', (event) => {
    event.preventDefault();
    runScan();
  });
}

function scanSystem() {
  return `${state.projectile} ${state.system} ${state.spin}`;
}

// Asks for the scan of the quantity (or takes it from an answer already
// here) and draws it at the key typed.
async function runScan() {
  const quantity = scanQuantity();
  const keys = scanKeys(quantity, els.scanKey.value.trim(), page.symbols);
  if (keys.error) {
    showFieldError('scan', keys.error);
    return;
  }
  clearFieldErrors(['scan']);
  if (state.projectile === 'spontaneous') {
    showFieldError('scan', 'spontaneous fission has no energy to scan');
    return;
  }
  const address = `/api/scan?${scanQuery(caseQuery(state), state.projectile, quantity)}`;
  page.scanRequest?.abort();
  const request = new AbortController();
  page.scanRequest = request;
  els.scanNote.textContent = 'calculating the scan…';
  const started = performance.now();
  try {
    let document = page.scanDocuments.get(address);
    if (!document) {
      document = (await getJson(address, request.signal)).body;
      page.scanDocuments.set(address, document);
    }
    const points = scanPoints(document, quantity, keys.keys);
    page.scan = {
      quantity, points, system: scanSystem(),
      name: `${document.cases[0].system} ${quantity.label}${keys.text ? ', ' + keys.text : ''}`,
      energyTitle: PROJECTILES[state.projectile].label,
    };
    els.scanNote.textContent = `${points.length} cases in ${Math.round(performance.now() - started)} ms; the line marks the case shown`;
    const plot = PLOTS.find((p) => p.id === 'scan-plot');
    page.outdated.add(plot);
    await drawPlot(plot);
    els.panels.dataset.scans = String(Number(els.panels.dataset.scans ?? 0) + 1);
  } catch (error) {
    if (error.name === 'AbortError') return;
    els.scanNote.textContent = 'the scan failed';
    showFieldError('scan', error.message);
  } finally {
    if (page.scanRequest === request) page.scanRequest = null;
  }
}

// A scan drawn follows the system (not the energy, which it spans).
function rescanIfSystemChanged() {
  if (page.scan && page.scan.system !== scanSystem()) runScan();
}

function scanPlot(shown, options) {
  const figure = scanFigure(page.scan, options);
  if (shown.caseDoc.projectile === state.projectile)
    figure.layout.shapes = [{
      type: 'line', xref: 'x', yref: 'paper', x0: shown.caseDoc.energy_MeV, x1: shown.caseDoc.energy_MeV, y0: 0, y1: 1,
      line: { color: '#f59f00', width: 1.5, dash: 'dot' },
    }];
  return figure;
}

// ---- Start ----

function stateFromAddress() {
  const query = new URLSearchParams(location.search);
  for (const projectile of Object.keys(PROJECTILES)) {
    if (!query.has(projectile)) continue;
    state.projectile = projectile;
    const read = readEnergyInput(query.get(projectile) ?? '');
    state.energyText = read.error ? energyText(PROJECTILES[projectile].start) : read.text;
  }
  state.system = query.get('target') ?? query.get('compound') ?? state.system;
  state.spin = query.get('spin') ?? state.spin;
  state.file = query.get('file') ?? '';
  state.evaluatedEnergyMeV = readEnergy(query.get('evaluated_energy') ?? '');
  state.isomers = query.get('isomers') === '1';
  state.scale = query.get('scale') === 'linear' ? 'linear' : 'log';
  state.samples = SAMPLE_CHOICES.includes(query.get('samples')) ? query.get('samples') : '0';
}

function fillEvaluatedFiles(names) {
  for (const name of names) els.file.append(new Option(name, name));
  if (!names.includes(state.file)) state.file = '';
  els.file.value = state.file;
  els.evaluatedEnergy.disabled = !state.file;
}

async function start() {
  stateFromAddress();
  applyStateToControls();
  setFolded(NARROW.matches);
  try {
    const [nuclides, evaluated] = await Promise.all([getJson('/api/nuclides'), getJson('/api/evaluated')]);
    for (const e of nuclides.body.elements) page.symbols[e.Z] = e.symbol;
    for (const p of nuclides.body.projectiles) page.adds[p.parameter] = p.adds;
    fillEvaluatedFiles(evaluated.body.files);
  } catch (error) {
    showError(error);
    return;
  }
  els.slider.max = String(SLIDER_STEPS);
  watchPlotsInView();
  wireControls();
  update();
}

start();
