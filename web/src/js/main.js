// The page: the system chosen in the controls, one calculation a change
// (debounced; a newer request cancels the one before), the figures redrawn
// in place.  The address keeps the case, so a reload or a shared link
// shows the same view.

import { ApiError, caseQuery, comparisonQuery, getJson } from './api.js';
import { PROJECTILES, SLIDER_STEPS, energyLabel, energyText, energyToSlider, rangeText, readEnergy, sliderToEnergy } from './energy.js';
import { nuclideName, parseNuclide } from './nuclide.js';
import { PLOT_CONFIG, chartFigure, elementFigure, energyOfComparison, fragmentFigure, massFigure } from './plots.js';
import { combinedMassYields, neutronsByMass, postNeutronMassYields, series, summaryValue } from './report.js';
import { fillChannelTable, fillComparisonTable, fillSummaryTable } from './tables.js';

const $ = (id) => document.getElementById(id);
const els = {
  controls: $('controls'), system: $('system'), systemLabel: $('system-label'), projectile: $('projectile'),
  slider: $('energy-slider'), energy: $('energy-text'), energyLabel: $('energy-label'), energyRange: $('energy-range'),
  spin: $('spin'), file: $('evaluated-file'), evaluatedEnergy: $('evaluated-energy'),
  csv: $('download-csv'), json: $('download-json'), comparisonLink: $('download-comparison'),
  status: $('status'), caseLine: $('case-line'), panels: $('panels'),
  massPlot: $('mass-plot'), elementPlot: $('element-plot'), chartPlot: $('chart-plot'), fragmentPlot: $('fragment-plot'),
  massNote: $('mass-note'), fragmentNote: $('fragment-note'),
  channelTable: $('channel-table'), summaryTable: $('summary-table'),
  comparisonBox: $('comparison-figures'), comparisonTable: $('comparison-table'),
  pin: $('pin-mass'), clearPins: $('clear-pins'),
};

// Where the server's error about a parameter is shown.
const FIELDS = {
  system: { input: els.system, error: $('system-error') },
  energy: { input: els.energy, error: $('energy-error') },
  spin: { input: els.spin, error: $('spin-error') },
  evaluated: { input: els.file, error: $('evaluated-error') },
};
const FIELD_OF_PARAMETER = {
  target: 'system', compound: 'system', neutron: 'energy', proton: 'energy', alpha: 'energy', excitation: 'energy',
  'above-barrier': 'energy', spontaneous: 'energy', spin: 'spin', file: 'evaluated', evaluated_energy: 'evaluated',
};

const MOST_PINS = 6;
// Systems people study most, offered as the box is typed in.
const COMMON_SYSTEMS = {
  target: ['U-233', 'U-235', 'U-238', 'Th-232', 'Np-237', 'Pu-239', 'Pu-241', 'Am-241', 'Cm-245'],
  compound: ['U-234', 'U-236', 'U-239', 'Pu-240', 'Pu-242', 'Cm-244', 'Cm-248', 'Cf-252', 'Fm-256'],
};

const state = {
  projectile: 'neutron',
  system: 'U-235',
  energyText: '0.0253eV',
  spin: '0',
  file: '',
  evaluatedEnergyMeV: null,
};
const page = {
  symbols: [],        // element symbols by Z
  adds: {},           // nucleons each projectile brings, by its parameter
  pins: [],
  shown: null,        // {caseDoc, comparison} on the plots
  request: null,      // the AbortController of the request under way
  timer: null,
  firstChange: null,  // when the first change not yet asked for was made
  renders: 0,
  onScreen: new Set(),  // plot elements in view
  outdated: new Set(),  // plots not yet drawn for the case shown
  generation: 0,        // of the drawing under way
};

// Each plot and how it is drawn from what is shown.  Drawing takes a good
// part of the time of an update: a plot out of view is drawn when it
// comes into view, and the plots in view one a frame, the mass plot first,
// so that the slider stays responsive and a newer case cuts an older short.
const PLOTS = [
  { element: els.massPlot, figure: ({ caseDoc, comparison }) => massFigure(caseDoc, comparison, page.pins) },
  { element: els.elementPlot, figure: ({ caseDoc, comparison }) => elementFigure(caseDoc, comparison) },
  { element: els.chartPlot, figure: ({ caseDoc }) => chartFigure(caseDoc, page.symbols) },
  { element: els.fragmentPlot, figure: ({ caseDoc }) => fragmentFigure(caseDoc) },
];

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

function onProjectileChange() {
  const next = els.projectile.value;
  convertSystem(state.projectile, next);
  state.projectile = next;
  const p = PROJECTILES[next];
  const MeV = readEnergy(state.energyText);
  if (p.low !== null && (MeV === null || MeV < p.low || MeV > p.high)) state.energyText = energyText(p.start);
  els.system.value = state.system;
  configureEnergy();
  schedule(0);
}

function onSlider() {
  const MeV = sliderToEnergy(Number(els.slider.value), state.projectile);
  state.energyText = energyText(MeV);
  els.energy.value = state.energyText;
  els.slider.setAttribute('aria-valuetext', energyLabel(MeV));
  schedule(60, 250);
}

function onEnergyTyped(delay) {
  state.energyText = els.energy.value.trim();
  syncSlider();
  schedule(delay);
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

function wireControls() {
  els.controls.addEventListener('submit', (event) => {
    event.preventDefault();
    schedule(0);
  });
  els.system.addEventListener('input', () => {
    state.system = els.system.value.trim();
    schedule(350);
  });
  els.system.addEventListener('change', () => schedule(0));
  els.projectile.addEventListener('change', onProjectileChange);
  els.slider.addEventListener('input', onSlider);
  els.energy.addEventListener('input', () => onEnergyTyped(500));
  els.energy.addEventListener('change', () => onEnergyTyped(0));
  els.spin.addEventListener('input', () => {
    state.spin = els.spin.value.trim() || '0';
    schedule(300);
  });
  els.file.addEventListener('change', onEvaluatedFile);
  els.evaluatedEnergy.addEventListener('change', () => {
    state.evaluatedEnergyMeV = els.evaluatedEnergy.value === '' ? null : Number(els.evaluatedEnergy.value);
    schedule(0);
  });
  els.pin.addEventListener('click', pinMassCurve);
  els.clearPins.addEventListener('click', () => {
    page.pins = [];
    els.clearPins.disabled = true;
    drawMass();
  });
  for (const button of document.querySelectorAll('.save-image')) button.addEventListener('click', () => saveImage(button));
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

async function update() {
  page.timer = null;
  page.firstChange = null;
  page.request?.abort();
  const request = new AbortController();
  page.request = request;
  const query = caseQuery(state);
  const started = performance.now();
  setStatus(`Calculating ${state.system}…`, 'busy');
  try {
    const calculation = getJson(`/api/calculate?${query}`, request.signal);
    const comparison = state.file ? getJson(`/api/compare?${comparisonQuery(state)}`, request.signal).catch((e) => e) : null;
    const [calculated, compared] = await Promise.all([calculation, comparison]);
    if (compared?.name === 'AbortError') return;
    clearFieldErrors(['system', 'energy', 'spin', 'evaluated']);
    const comparisonDoc = compared instanceof Error ? null : compared?.body ?? null;
    if (compared instanceof Error) showError(compared);
    await render(calculated.body.cases[0], comparisonDoc);
    if (page.request !== request) return;  // a newer case is on its way
    if (comparisonDoc) fillEvaluatedEnergies(comparisonDoc);
    const drawn = Math.round(performance.now() - started);
    const server = calculated.serverMilliseconds === null ? '' : `calculation ${calculated.serverMilliseconds.toFixed(0)} ms; `;
    setStatus(`${server}answered and drawn in ${drawn} ms`);
    history.replaceState(null, '', `?${state.file ? comparisonQuery(state) : query}`);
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

function draw(element, figure) {
  return Plotly.react(element, figure.data, figure.layout, {
    ...PLOT_CONFIG,
    toImageButtonOptions: { ...PLOT_CONFIG.toImageButtonOptions, filename: `${imageName(element)}` },
  });
}

function imageName(element) {
  const button = document.querySelector(`.save-image[data-plot="${element.id}"]`);
  const tag = page.shown ? caseTag(page.shown.caseDoc) : 'case';
  return `${button?.dataset.name ?? element.id}_${tag}`;
}

function caseTag(caseDoc) {
  const energy = caseDoc.projectile === 'spontaneous' ? 'sf' : `${caseDoc.projectile}_${energyText(caseDoc.energy_MeV)}`;
  return `${caseDoc.system}_${energy}_J${caseDoc.spin_hbar}`;
}

function drawMass() {
  return drawPlot(PLOTS[0]);
}

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

async function drawPlot(plot) {
  page.outdated.delete(plot);
  els.panels.dataset.outdated = String(page.outdated.size);
  await draw(plot.element, plot.figure(page.shown));
}

// The plots in view, one a frame; the others wait until they come into view.
async function drawPlots() {
  const generation = ++page.generation;
  page.outdated = new Set(PLOTS);
  els.panels.dataset.outdated = String(page.outdated.size);
  for (const plot of PLOTS) {
    if (generation !== page.generation) return;
    if (!page.onScreen.has(plot.element)) continue;
    await drawPlot(plot);
    await nextFrame();
  }
}

function watchPlotsInView() {
  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) {
        page.onScreen.delete(entry.target);
        continue;
      }
      page.onScreen.add(entry.target);
      const plot = [...page.outdated].find((p) => p.element === entry.target);
      if (plot && page.shown) drawPlot(plot);
    }
  });
  for (const plot of PLOTS) observer.observe(plot.element);
}

async function render(caseDoc, comparison) {
  page.shown = { caseDoc, comparison };
  const post = postNeutronMassYields(caseDoc);
  const chances = combinedMassYields(caseDoc) ? '; dotted: combined over the chances of multiple-chance fission' : '';
  els.massNote.textContent = (post
    ? 'pre-neutron fragments (solid) and after prompt neutrons (dashed), each channel’s part'
    : 'pre-neutron fragments, each channel’s part') + chances;
  els.fragmentNote.textContent = neutronsByMass(caseDoc)
    ? 'yield-weighted over the nuclides of each A; prompt neutrons per fragment'
    : 'yield-weighted over the nuclides of each A';
  els.fragmentPlot.classList.toggle('three-rows', !!neutronsByMass(caseDoc));
  fillChannelTable(els.channelTable, caseDoc);
  fillSummaryTable(els.summaryTable, caseDoc);
  els.comparisonBox.hidden = !comparison;
  if (comparison) fillComparisonTable(els.comparisonTable, comparison, Number(caseDoc.compound.split('-').pop().replace('A', '')));
  describeCase(caseDoc);
  updateDownloads(caseDoc);
  els.panels.classList.remove('stale');
  els.panels.dataset.case = caseDoc.description;
  els.panels.dataset.energyMev = String(caseDoc.energy_MeV);
  await drawPlots();
  els.panels.dataset.renders = String(++page.renders);
}

function describeCase(caseDoc) {
  const excitation = summaryValue(caseDoc, 'excitation_energy');
  const barrier = summaryValue(caseDoc, 'fission_barrier');
  els.caseLine.textContent = `${caseDoc.description} — compound nucleus ${caseDoc.compound}, ` +
    `E* = ${excitation.toFixed(2)} MeV, B_f = ${barrier.toFixed(2)} MeV`;
  document.title = `${caseDoc.description} · Fission yields`;
}

function updateDownloads(caseDoc) {
  const query = caseQuery(state);
  const tag = caseTag(caseDoc);
  els.csv.href = `/api/calculate?${query}&format=csv`;
  els.csv.download = `${tag}.csv`;
  els.json.href = `/api/calculate?${query}`;
  els.json.download = `${tag}.json`;
  els.comparisonLink.hidden = !state.file;
  if (state.file) {
    els.comparisonLink.href = `/api/compare?${comparisonQuery(state)}`;
    els.comparisonLink.download = `${tag}_vs_${state.file.replace(/\.endf$/, '')}.json`;
  }
}

function pinMassCurve() {
  if (!page.shown) return;
  const total = series(page.shown.caseDoc.tables.mass_yields, 'pre_neutron_yield_A');
  page.pins.push({ name: page.shown.caseDoc.description, x: total.x, y: total.y });
  if (page.pins.length > MOST_PINS) page.pins.shift();
  els.clearPins.disabled = false;
  drawMass();
}

function saveImage(button) {
  const element = $(button.dataset.plot);
  Plotly.downloadImage(element, {
    format: 'png', filename: imageName(element), width: element.clientWidth, height: element.clientHeight, scale: 2,
  });
}

// ---- Start ----

function stateFromAddress() {
  const query = new URLSearchParams(location.search);
  for (const projectile of Object.keys(PROJECTILES)) {
    if (!query.has(projectile)) continue;
    state.projectile = projectile;
    state.energyText = query.get(projectile) || energyText(PROJECTILES[projectile].start);
  }
  state.system = query.get('target') ?? query.get('compound') ?? state.system;
  state.spin = query.get('spin') ?? state.spin;
  state.file = query.get('file') ?? '';
  const evaluatedEnergy = readEnergy(query.get('evaluated_energy') ?? '');
  state.evaluatedEnergyMeV = evaluatedEnergy;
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
