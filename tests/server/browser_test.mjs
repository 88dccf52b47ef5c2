// The page in a real headless browser (Debian's Chromium, driven by
// playwright-core): it loads with no console error and no request beyond
// the server, its case arrives gzipped, a change of energy redraws the
// mass plot with new data, a bad nuclide shows its error next to the box,
// the evaluated U-235 file is overlaid with the ratio below, the downloads
// answer; Y(Z) at 14 MeV is drawn as the API's yields combined over the
// chances, its ratio panel dividing what is drawn; an energy typed with a
// space or as "thermal" is sent with its unit, one without is refused beside
// the field and the error goes once it is mended; the chart leaves cells
// below its floor empty; the linear switch; the isomers with the file's
// cumulative and chain yields; an energy scan that equals the cases
// calculated alone, pinned to compare two systems; an ENDF-6 download that
// the project's reader (the explorer's --compare) reads back as the model's
// own yields; the fragments' TKE(A) and the prompt neutron and gamma-ray
// spectra drawn as the API's numbers with their means; photofission as a
// projectile (the target kept, the spin fitted to the compound nucleus);
// the uncertainty band of 8 samples, its edges the API's central value
// ± 1 sigma, on the chain yields too with the isomers; at 390 px every plot takes the width and its plotting area
// most of it, with the controls folded, and so with photons and the band; screenshots of the main views are
// written, and the server, reached
// through another name that resolves to this machine (DNS rebinding), reads
// nothing.  The test starts the server on a free loopback port and stops it
// with SIGTERM, which must end it cleanly within a second although slow
// clients hold connections.
//
//   node browser_test.mjs --server PROGRAM --web WEB_DIR --evaluated DIR --screenshots DIR
// PROGRAM (fission-yields-explore) is run as `PROGRAM serve ...`; WEB_DIR holds node_modules and
// the built page (dist/).

import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';

const DEADLINE_MS = 180_000;
const STEP_MS = 30_000;
const STOP_MS = 1_000;
// A name of another site that the browser resolves to this machine, as a
// rebinding attacker's DNS would.
const REBOUND_HOST = 'rebinding.test';
const CHROMIUM_FLAGS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--host-resolver-rules=MAP ${REBOUND_HOST} 127.0.0.1`,
];
const SLOW_CLIENTS = 20;
const EVALUATED_FILE = 'nfy-092_U_235.endf';
const PHONE = { width: 390, height: 844 };

const options = readArguments(process.argv.slice(2));
const { chromium } = createRequire(join(options.web, 'package.json'))('playwright-core');
const results = { passed: 0, failed: 0 };
const cleanups = [];

function readArguments(words) {
  const named = {};
  for (let i = 0; i < words.length; i += 2) named[words[i].replace(/^--/, '')] = words[i + 1];
  for (const key of ['server', 'web', 'evaluated', 'screenshots']) {
    if (!named[key]) throw new Error(`missing --${key} (see the head of browser_test.mjs)`);
    named[key] = resolve(named[key]);
  }
  return named;
}

function check(condition, what) {
  if (condition) {
    results.passed += 1;
    console.log(`ok: ${what}`);
  } else {
    results.failed += 1;
    console.log(`FAILED: ${what}`);
  }
}

// The first of the names that is an executable file on PATH.
function onPath(names) {
  for (const folder of (process.env.PATH ?? '').split(delimiter))
    for (const name of names) if (folder && existsSync(join(folder, name))) return join(folder, name);
  return null;
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Starts `PROGRAM serve` on 127.0.0.1 at a free port; resolves to {process, base}.
function startServer() {
  const server = spawn(options.server, [
    'serve', '--host', '127.0.0.1', '--port', '0', '--web-dir', join(options.web, 'dist'),
    '--evaluated-dir', options.evaluated, '--jobs', '4',
  ], { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderr.on('data', (d) => process.stderr.write(`server: ${d}`));
  const exited = new Promise((resolve) => server.on('exit', (code, signal) => resolve({ code, signal })));
  const started = new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('error', reject);
    exited.then(({ code }) => reject(new Error(`the server ended before serving (exit ${code})`)));
  });
  return withTimeout(started, STEP_MS, 'starting the server').then((base) => ({ server, exited, base }));
}

// ---- On the page ----

function renders(page) {
  return page.evaluate(() => Number(document.getElementById('panels')?.dataset.renders ?? 0));
}

// Does `act`, then waits until the page has drawn a newer case than before
// and has nothing more on its way (the slider may have moved on meanwhile).
async function redrawn(page, act) {
  const before = await renders(page);
  await act();
  await page.waitForFunction((n) => {
    const panels = document.getElementById('panels').dataset;
    return Number(panels.renders ?? 0) > n && panels.idle === 'true';
  }, before, { timeout: STEP_MS });
}

// Makes every plot come into view, so that each is drawn, and waits for them.
async function everyPlotDrawn(page) {
  const size = page.viewportSize();
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewportSize({ width: size.width, height: Math.max(3000, height + 200) });
  await page.waitForFunction(() => document.getElementById('panels').dataset.outdated === '0', null, { timeout: STEP_MS });
  return size;
}

function traces(page, plot) {
  return page.evaluate((id) => document.getElementById(id).data.map((t) => ({
    name: t.name, x: Array.from(t.x ?? []), y: Array.from(t.y ?? []), yaxis: t.yaxis ?? 'y', mode: t.mode,
    errors: !!t.error_y, visible: t.visible ?? true, meta: t.meta ?? null, fill: t.fill ?? null,
    xaxis: t.xaxis ?? 'x',
  })), plot);
}

async function massTotal(page) {
  return (await traces(page, 'mass-plot')).find((t) => t.name === 'total, pre-neutron');
}

async function caseShown(page) {
  return page.getAttribute('#panels', 'data-case');
}

async function screenshot(page, selector, name) {
  mkdirSync(options.screenshots, { recursive: true });
  const path = join(options.screenshots, name);
  if (selector) await page.locator(selector).screenshot({ path });
  else await page.screenshot({ path });
  console.log(`screenshot: ${path}`);
}

async function loads(page, base, problems) {
  await redrawn(page, () => page.goto(base));
  const total = await massTotal(page);
  check(total && total.x.length > 100 && total.y.every((y) => y >= 0), 'the mass plot shows Y(A) of the default case');
  check((await caseShown(page)) === 'U-235 + n 0.0253 eV', 'the default case is thermal neutrons on U-235');
  const layout = await page.evaluate(() => document.getElementById('mass-plot').layout);
  check(layout.xaxis.title.text === 'Fragment mass number A' && layout.yaxis.type === 'log', 'the mass plot has its axis titles and a log scale');
  const post = (await traces(page, 'mass-plot')).find((t) => t.name === 'total, post-neutron');
  check(!!post, 'the post-neutron Y(A) of the case is drawn');
  const laptop = await everyPlotDrawn(page);
  const fragmentAxes = await page.evaluate(() => Object.keys(document.getElementById('fragment-plot').layout).filter((k) => /^yaxis\d*$/.test(k)));
  check(fragmentAxes.length === 3, 'the fragment plot shows E*, rms spin and nu-bar(A)');
  check((await page.locator('#channel-table tbody tr').count()) === 7, 'the channel table has the seven channels');
  await page.setViewportSize(laptop);
  check(problems.console.length === 0, `no console error on loading${problems.console.length ? ': ' + problems.console.join(' | ') : ''}`);
}

// The case's JSON and the plotting library arrive gzipped (the browser
// takes gzip), as the sizes of their transfers show.
async function answersArriveCompressed(page) {
  const sizes = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => ({
    name: e.name, encoded: e.encodedBodySize, decoded: e.decodedBodySize,
  })));
  for (const part of ['/api/calculate?', '/vendor/plotly.min.js']) {
    const entry = sizes.find((e) => e.name.includes(part));
    check(entry && entry.encoded > 0 && entry.encoded < entry.decoded / 2,
      `${part} arrives gzipped${entry ? ` (${entry.encoded} bytes for ${entry.decoded})` : ''}`);
  }
}

async function energyChangesRedraw(page) {
  const thermal = await massTotal(page);
  await redrawn(page, async () => {
    await page.focus('#energy-slider');
    await page.keyboard.press('End');
  });
  const fast = await massTotal(page);
  check((await caseShown(page)) === 'U-235 + n 20 MeV', 'the slider moved from the keyboard asks for 20 MeV');
  const differs = fast.x.length !== thermal.x.length || fast.y.some((y, i) => y !== thermal.y[i]);
  check(differs, 'the mass plot is redrawn with the new data');
  const symmetric = (t) => t.y[t.x.indexOf(118)];
  check(symmetric(fast) > 10 * symmetric(thermal), 'the symmetric valley fills in at 20 MeV');
  // Many steps at once: the page ends on the last one, the earlier requests cancelled.
  await redrawn(page, async () => {
    for (let i = 0; i < 40; ++i) await page.keyboard.press('ArrowLeft');
  });
  const last = await page.inputValue('#energy-text');
  const asked = Number(last.replace(/MeV$/, '')) || Number(last.replace(/keV$/, '')) * 1e-3;
  const drawn = Number(await page.getAttribute('#panels', 'data-energy-mev'));
  check(Math.abs(drawn - asked) <= 1e-9 * asked, `the last of many slider steps is the case shown (${last}, drawn ${drawn} MeV)`);
  await redrawn(page, async () => {
    await page.fill('#energy-text', '2MeV');
    await page.press('#energy-text', 'Enter');
  });
  check((await caseShown(page)) === 'U-235 + n 2 MeV', 'a typed energy is calculated');
}

async function badNuclideShowsError(page, problems) {
  problems.refusalsExpected = true;
  await page.fill('#system', 'Xx-999');
  await page.press('#system', 'Enter');
  await page.waitForFunction(() => document.getElementById('system-error').textContent !== '', null, { timeout: STEP_MS });
  const message = await page.textContent('#system-error');
  check(message.includes('Xx-999'), `the error next to the box names the bad nuclide: ${message}`);
  check((await page.getAttribute('#system', 'aria-invalid')) === 'true', 'the box is marked invalid');
  const box = await page.locator('#system').boundingBox();
  const error = await page.locator('#system-error').boundingBox();
  check(error.y >= box.y && error.y - (box.y + box.height) < 40 && Math.abs(error.x - box.x) < 40, 'the error is shown next to the box');
  await screenshot(page, 'header.top', 'bad-nuclide.png');
  await page.fill('#system', 'H-1');
  await page.press('#system', 'Enter');
  await page.waitForFunction(() => document.getElementById('system-error').textContent.includes('outside the range'), null, { timeout: STEP_MS });
  check(true, `an unsupported nucleus is refused beside the box: ${await page.textContent('#system-error')}`);
  await redrawn(page, async () => {
    await page.fill('#system', 'U-235');
    await page.press('#system', 'Enter');
  });
  check((await page.textContent('#system-error')) === '', 'the error goes once the nuclide is good');
  problems.refusalsExpected = false;
}

async function overlayAppears(page) {
  await redrawn(page, async () => {
    await page.fill('#energy-text', '0.0253eV');
    await page.press('#energy-text', 'Enter');
  });
  await redrawn(page, () => page.selectOption('#evaluated-file', EVALUATED_FILE));
  for (const plot of ['mass-plot', 'element-plot']) {
    const shown = await traces(page, plot);
    const evaluated = shown.find((t) => t.errors && t.mode === 'markers');
    const ratio = shown.find((t) => t.yaxis === 'y2');
    check(evaluated && evaluated.x.length > 20, `${plot}: the evaluated yields are overlaid`);
    check(ratio && ratio.y.length > 20 && ratio.y.every((r) => r > 0), `${plot}: the ratio is drawn below`);
  }
  check(await page.isVisible('#comparison-figures'), 'the comparison figures are listed');
  check(await page.isVisible('#download-comparison'), 'the comparison can be downloaded');
}

async function downloadsAnswer(page) {
  const answers = await page.evaluate(async () => {
    const get = async (id) => {
      const r = await fetch(document.getElementById(id).href);
      return { status: r.status, text: await r.text(), name: document.getElementById(id).download };
    };
    return { csv: await get('download-csv'), json: await get('download-json'), comparison: await get('download-comparison') };
  });
  check(answers.csv.status === 200 && answers.csv.text.startsWith('# fission-yields-explore') && answers.csv.name.endsWith('.csv'), 'the CSV download is the explorer\'s CSV');
  check(answers.json.status === 200 && JSON.parse(answers.json.text).cases[0].description === 'U-235 + n 0.0253 eV', 'the JSON download is the case shown');
  check(answers.comparison.status === 200 && JSON.parse(answers.comparison.text).file === EVALUATED_FILE, 'the comparison download names the file');
}

async function keyboardReachesControls(page) {
  await page.focus('#system');
  const order = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  check(order.join(' ') === 'projectile energy-slider energy-text spin', `Tab moves through the controls in order (${order.join(', ')})`);
}

// A page on another name that resolves to this machine, as after DNS
// rebinding, gets the refusal and nothing of the server's.
async function reboundNameIsRefused(context, port) {
  const page = await context.newPage();
  const answer = await page.goto(`http://${REBOUND_HOST}:${port}/`);
  const body = await answer.text();
  check(answer.status() === 403 && body.includes(REBOUND_HOST) && !body.includes('<html'),
    `a page reached as ${REBOUND_HOST} is refused (${answer.status()}: ${body.trim()})`);
  const api = await page.evaluate(async () => (await fetch('/api/nuclides')).status);
  check(api === 403, `its requests to the API are refused (${api})`);
  await page.close();
}

// Clients that send a request head one line at a time and never finish it.
function slowClients(port, count) {
  return Array.from({ length: count }, () => {
    const socket = connect(port, '127.0.0.1');
    socket.on('error', () => {});
    socket.write(`GET /api/nuclides HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n`);
    const drip = setInterval(() => socket.write('X-Slow: 1\r\n'), 500);
    return { socket, drip };
  });
}

async function stopsAtOnceWithSlowClients(server, exited, base) {
  const slow = slowClients(Number(new URL(base).port), SLOW_CLIENTS);
  try {
    await new Promise((resolve) => setTimeout(resolve, 200));
    const answer = await withTimeout(fetch(`${base}api/nuclides`), STEP_MS, 'a request beside the slow clients');
    check(answer.status === 200, `a request is answered while ${SLOW_CLIENTS} slow clients hold connections`);
    const asked = Date.now();
    server.kill('SIGTERM');
    const end = await withTimeout(exited, STEP_MS, 'stopping the server');
    const took = Date.now() - asked;
    check(end.code === 0, `SIGTERM stops the server cleanly (exit ${end.code}${end.signal ? ', ' + end.signal : ''})`);
    check(took <= STOP_MS, `it stops within ${STOP_MS} ms with the slow clients connected (${took} ms)`);
  } finally {
    for (const { socket, drip } of slow) {
      clearInterval(drip);
      socket.destroy();
    }
  }
}

// The JSON of the API at the address, fetched by the page.
function apiJson(page, address) {
  return page.evaluate(async (a) => (await fetch(a)).json(), address);
}

// The values of a table's column by its first key, from the API's document of a case.
function columnByKey(document, table, quantity) {
  const t = document.cases[0].tables[table];
  const c = t.keys.length + t.columns.findIndex((col) => col.quantity === quantity && col.channel === null);
  return new Map(t.rows.map((r) => [r[0], r[c]]));
}

async function typeEnergy(page, text) {
  await redrawn(page, async () => {
    await page.fill('#energy-text', text);
    await page.press('#energy-text', 'Enter');
  });
}

// Above the second chance's threshold the yields that stand for the case
// are combined over the chances: Y(Z) is drawn as the API's combined
// yields, the first chance apart, and the ratio panel divides what is drawn.
async function elementYieldsAreTheCombinedOnes(page) {
  await typeEnergy(page, '14MeV');
  const api = await apiJson(page, '/api/calculate?target=U-235&neutron=14MeV&spin=0&tables=combined_element_yields,element_yields');
  const combined = columnByKey(api, 'combined_element_yields', 'combined_yield_Z');
  const first = columnByKey(api, 'element_yields', 'pre_neutron_yield_Z');
  const shown = await traces(page, 'element-plot');
  const drawn = shown.find((t) => t.meta === 'result');
  check(drawn && drawn.x.length === combined.size && drawn.x.every((Z, i) => drawn.y[i] === combined.get(Z)),
    `Y(Z) at 14 MeV is drawn as the API's combined yields (${drawn?.x.length} charges)`);
  check(Math.abs(first.get(46) / combined.get(46) - 1) > 0.2, `the first chance differs from the combination at Z = 46 (${(first.get(46) / combined.get(46)).toFixed(2)}x)`);
  check(shown.some((t) => t.name === 'first chance' && t.y.every((y, i) => y === first.get(t.x[i]))), 'the first chance is drawn apart');
  const file = shown.find((t) => t.errors);
  const evaluated = new Map(file.x.map((Z, i) => [Z, file.y[i]]));
  const ratio = shown.find((t) => t.yaxis === 'y2');
  const off = ratio.x.filter((Z, i) => Math.abs(ratio.y[i] * evaluated.get(Z) / combined.get(Z) - 1) > 1e-6);
  check(ratio.x.length > 20 && off.length === 0, `the ratio panel divides the drawn yields by the evaluated ones (${off.length} off)`);
  const mass = await traces(page, 'mass-plot');
  const massApi = await apiJson(page, '/api/calculate?target=U-235&neutron=14MeV&spin=0&tables=combined_mass_yields');
  const pre = columnByKey(massApi, 'combined_mass_yields', 'combined_pre_neutron_yield_A');
  const total = mass.find((t) => t.name === 'total, pre-neutron');
  check(total.meta === 'result' && total.y.every((y, i) => y === pre.get(total.x[i])), 'the bold Y(A) is the combined one');
}

// Typed energies are sent as the API takes them, and errors go once mended.
async function typedEnergiesAreNormalised(page) {
  await page.fill('#energy-text', '14');
  await page.press('#energy-text', 'Enter');
  const refused = await page.textContent('#energy-error');
  check(refused.includes('no unit') && refused.includes('14MeV'), `an energy without its unit is refused beside the field: ${refused}`);
  await page.fill('#energy-text', '0.0253 eV');
  check((await page.textContent('#energy-error')) === '' && (await page.getAttribute('#energy-text', 'aria-invalid')) === 'false',
    'the error goes as soon as the energy is mended');
  await redrawn(page, () => page.press('#energy-text', 'Enter'));
  check((await page.inputValue('#energy-text')) === '0.0253eV' && (await caseShown(page)) === 'U-235 + n 0.0253 eV',
    'an energy typed with a space is calculated and written with its unit');
  await typeEnergy(page, '14MeV');
  await typeEnergy(page, 'thermal');
  check((await page.inputValue('#energy-text')) === '0.0253eV' && (await caseShown(page)) === 'U-235 + n 0.0253 eV', '"thermal" is 0.0253eV');
}

// The chart colours six decades below its largest yield and leaves smaller ones empty.
async function chartLeavesSmallYieldsEmpty(page) {
  const size = await everyPlotDrawn(page);
  const heat = await page.evaluate(() => {
    const t = document.getElementById('chart-plot').data[0];
    return { zmin: t.zmin, z: t.z.flat() };
  });
  const coloured = heat.z.filter((v) => v !== null);
  check(coloured.length > 300 && coloured.every((v) => v >= heat.zmin) && heat.z.some((v) => v === null),
    `the chart colours ${coloured.length} cells, none below its floor`);
  await page.setViewportSize(size);
}

async function linearSwitch(page) {
  await page.selectOption('#scale', 'linear');
  await page.waitForFunction(() => document.getElementById('mass-plot').layout.yaxis.type === 'linear', null, { timeout: STEP_MS });
  check(true, 'the yields switch to a linear axis');
  await page.selectOption('#scale', 'log');
  await page.waitForFunction(() => document.getElementById('mass-plot').layout.yaxis.type === 'log', null, { timeout: STEP_MS });
}

// With isomers, the isomeric ratios, cumulative and chain yields beside the file's.
async function isomersBesideTheFile(page) {
  await redrawn(page, () => page.check('#isomers'));
  const size = await everyPlotDrawn(page);
  const chain = await traces(page, 'chain-plot');
  check(chain.some((t) => t.meta === 'result' && t.x.length > 100) && chain.some((t) => t.errors && t.x.length > 100) &&
    chain.some((t) => t.yaxis === 'y2' && t.y.every((r) => r > 0.1 && r < 10)), 'the chain yields are drawn beside the file\'s, the ratio below');
  const cumulative = await traces(page, 'cumulative-plot');
  check(cumulative.filter((t) => t.meta === 'result').every((t) => t.x.length > 0) && cumulative.some((t) => t.name.includes('ENDF')),
    'the cumulative yields are drawn beside the file\'s');
  const cs137 = await page.locator('#cumulative-table tbody tr', { hasText: 'Cs-137' }).innerText();
  const [model, evaluated] = cs137.split('\t').slice(1).map(parseFloat);
  check(model > 0.04 && model < 0.07 && evaluated > 0.04 && evaluated < 0.07, `Cs-137 cumulative, model and file: ${cs137.replace(/\t/g, ' | ')}`);
  const isomeric = await traces(page, 'isomeric-plot');
  check(isomeric.length === 2 && isomeric.every((t) => t.y.every((r) => r >= 0 && r <= 1)), 'the isomeric ratios, model and file, lie in 0..1');
  await screenshot(page, 'section:has(#chain-plot)', 'chain-yields.png');
  await screenshot(page, 'section:has(#cumulative-plot)', 'cumulative-yields.png');
  await page.setViewportSize(size);
  await redrawn(page, () => page.uncheck('#isomers'));
}

// The scan of Y(A = 140) from thermal to 20 MeV: one curve whose points are
// the cases calculated one at a time; pinned, it stays beside another system's.
async function energyScan(page, problems) {
  await page.selectOption('#scan-quantity', 'post-A');
  await page.fill('#scan-key', '140');
  const scans = () => page.evaluate(() => Number(document.getElementById('panels').dataset.scans ?? 0));
  const before = await scans();
  await page.click('#scan-run');
  await page.waitForFunction((n) => Number(document.getElementById('panels').dataset.scans ?? 0) > n, before, { timeout: STEP_MS });
  const curve = (await traces(page, 'scan-plot')).find((t) => t.meta === 'result');
  check(curve && curve.x.length === 43 && curve.x[0] === 2.53e-8 && curve.x[42] === 20 && curve.x.every((E, i) => i === 0 || E > curve.x[i - 1]),
    `the scan has 43 energies from thermal to 20 MeV (${curve?.x.length})`);
  for (const [energy, at] of [['0.0253eV', 0], ['14MeV', curve.x.indexOf(14)]]) {
    const alone = await apiJson(page, `/api/calculate?target=U-235&neutron=${energy}&spin=0&tables=combined_mass_yields`);
    check(curve.y[at] === columnByKey(alone, 'combined_mass_yields', 'combined_post_neutron_yield_A').get(140),
      `the scan at ${energy} is the case calculated alone (${curve.y[at]})`);
  }
  await page.selectOption('#scan-quantity', 'tke');
  const tkeBefore = await scans();
  await page.click('#scan-run');
  await page.waitForFunction((n) => Number(document.getElementById('panels').dataset.scans ?? 0) > n, tkeBefore, { timeout: STEP_MS });
  const tke = (await traces(page, 'scan-plot')).find((t) => t.meta === 'result');
  check(tke && tke.y.length === 43 && tke.y.every((v) => v > 150 && v < 180),
    `the scan of the mean TKE has a value from 150 to 180 MeV at each energy (${tke?.y.slice(0, 3)})`);
  await page.selectOption('#scan-quantity', 'post-A');
  await page.click('#scan-run');
  await page.waitForFunction((n) => Number(document.getElementById('panels').dataset.scans ?? 0) > n + 1, tkeBefore, { timeout: STEP_MS });
  await page.click('.panel-tools[data-plot="scan-plot"] .pin');
  problems.refusalsExpected = true;  // the U-235 file is no comparison for Pu-239
  const beforeSystem = await scans();
  await redrawn(page, async () => {
    await page.fill('#system', 'Pu-239');
    await page.press('#system', 'Enter');
  });
  await page.waitForFunction((n) => Number(document.getElementById('panels').dataset.scans ?? 0) > n, beforeSystem, { timeout: STEP_MS });
  const both = await traces(page, 'scan-plot');
  check(both.some((t) => t.meta === 'result' && t.name.startsWith('Pu-239')) && both.some((t) => t.name.startsWith('pinned: U-235')),
    'the scan follows the system, the pinned U-235 curve stays beside it');
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await screenshot(page, '#scan-panel', 'energy-scan.png');
  await page.addStyleTag({ content: '.top { position: sticky !important; }' });
  await redrawn(page, async () => {
    await page.fill('#system', 'U-235');
    await page.press('#system', 'Enter');
  });
  problems.refusalsExpected = false;
}

// The ENDF-6 file of the energies typed, read back by the explorer's
// --compare (the project's ENDF-6 reader): the model's own yields at each.
async function endfDownloadReadsBack(page) {
  await page.fill('#endf-energies', '0.0253eV,500keV,14MeV');
  const download = await page.evaluate(async () => {
    const link = document.getElementById('download-endf');
    const r = await fetch(link.href);
    return { status: r.status, text: await r.text(), name: link.download, disposition: r.headers.get('Content-Disposition') };
  });
  check(download.status === 200 && download.disposition.includes('U-235_n.endf') && download.name.endsWith('.endf'),
    `the ENDF-6 download answers (${download.status}, ${download.text.length} bytes)`);
  const folder = mkdtempSync(join(tmpdir(), 'fission-page-endf-'));
  cleanups.push(() => rmSync(folder, { recursive: true, force: true }));
  const file = join(folder, download.name);
  writeFileSync(file, download.text);
  const read = JSON.parse(execFileSync(options.server, [
    '--target', 'U-235', '--neutron', '0.0253eV,500keV,14MeV', '--compare', file, '--format', 'json',
  ], { encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] }));
  const figures = read.cases.map((c) => {
    const t = c.tables.comparison_summary;
    const value = (q) => t.rows[0][t.columns.findIndex((col) => col.quantity === q)];
    return [value('mean_abs_ln_ratio_Z'), value('mean_abs_ln_ratio_A'), value('compared_Z')];
  });
  check(figures.length === 3 && figures.every(([z, a, n]) => z < 1e-5 && a < 1e-5 && n >= 15),
    `the reader reads the file back as the model's yields at each energy (|ln ratio| Y(Z), Y(A): ${figures.map((f) => f.slice(0, 2).map((v) => v.toExponential(1)).join(', ')).join('; ')})`);
}

// Every plot drawn at 390 px, each at least 80 % of the width and its
// plotting area at least 60 %; `expected` plots among them.
async function plotsFillThePhone(page, expected, what) {
  const size = await everyPlotDrawn(page);
  const widths = await page.evaluate(() => [...document.querySelectorAll('.plot')].filter((e) => e.offsetParent && e.data).map((e) => ({
    id: e.id, width: e.getBoundingClientRect().width, area: e.querySelector('.nsewdrag').getBoundingClientRect().width,
  })));
  const ids = widths.map((w) => w.id);
  check(expected.every((id) => ids.includes(id)), `${widths.length} plots are drawn at 390 px ${what}, ${expected.join(', ')} among them`);
  for (const w of widths)
    check(w.width >= 0.8 * PHONE.width && w.area >= 0.6 * PHONE.width,
      `${w.id} at 390 px ${what}: ${Math.round(w.width)} px wide, plotting area ${Math.round(w.area)} px`);
  await page.setViewportSize(size);
}

// At 390 px: the header folded to a few lines, each plot at least 80 % of
// the width and its plotting area at least 60 %.
async function phoneLayout(context, base) {
  const page = await context.newPage();
  await page.setViewportSize(PHONE);
  await redrawn(page, () => page.goto(base));
  const header = await page.locator('header.top').boundingBox();
  check(header.height < 0.25 * PHONE.height, `the header takes ${Math.round(header.height)} of ${PHONE.height} px`);
  await screenshot(page, null, 'phone.png');
  await plotsFillThePhone(page, ['mass-plot', 'element-plot', 'neutron-plot', 'kinetic-plot', 'spectra-plot', 'chart-plot', 'fragment-plot'], '');
  await page.click('#fold-controls');
  check(await page.isVisible('#energy-text'), 'the controls unfold');
  await page.setViewportSize(PHONE);
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await screenshot(page, 'section:has(#mass-plot)', 'phone-mass-yields.png');
  await page.close();
}

// The value of a keyless one-row table's column, from the API's document of a case.
function scalar(document, table, quantity) {
  const t = document.cases[0].tables[table];
  return t.rows[0][t.columns.findIndex((col) => col.quantity === quantity)];
}

// The rows of a keyless table as [first column, the quantity's column].
function keylessColumn(document, table, quantity) {
  const t = document.cases[0].tables[table];
  const c = t.columns.findIndex((col) => col.quantity === quantity);
  return t.rows.map((r) => [r[0], r[c]]);
}

// The energy balance at 14 MeV, where the case has chances: TKE(A) drawn
// as the API's combined one with its means written beside it, the prompt
// neutron spectrum on a logarithmic energy axis and the gamma-ray spectrum,
// each the API's own numbers.
async function energyPanels(page) {
  await typeEnergy(page, '14MeV');
  const size = await everyPlotDrawn(page);
  const api = await apiJson(page, '/api/calculate?target=U-235&neutron=14MeV&spin=0&tables=combined_fission_energy,combined_energy_by_mass,combined_prompt_spectra,energy_by_mass');
  const tkeA = columnByKey(api, 'combined_energy_by_mass', 'combined_kinetic_energy_A');
  const first = columnByKey(api, 'energy_by_mass', 'kinetic_energy_A');
  const kinetic = await traces(page, 'kinetic-plot');
  const drawn = kinetic.find((t) => t.meta === 'result');
  check(drawn && drawn.x.length > 60 && drawn.x.every((A, i) => drawn.y[i] === tkeA.get(A)) && drawn.y.every((E) => E > 100 && E < 220),
    `TKE(A) at 14 MeV is drawn as the API's combined one (${drawn?.x.length} masses)`);
  check(kinetic.some((t) => t.name === 'first chance TKE(A)' && t.x.every((A, i) => t.y[i] === first.get(A))), 'the first chance\'s TKE(A) is drawn apart');
  const notes = await page.evaluate(() => ['kinetic-plot', 'spectra-plot'].map((id) => document.getElementById(id).layout.annotations.map((a) => a.text).join(' ')));
  const tke = scalar(api, 'combined_fission_energy', 'combined_total_kinetic_energy');
  const post = scalar(api, 'combined_fission_energy', 'combined_post_neutron_kinetic_energy');
  check(notes[0].includes(`⟨TKE⟩ = ${tke.toFixed(2)} MeV`) && notes[0].includes(`${post.toFixed(2)} MeV`) && post < tke,
    `the kinetic-energy plot writes ⟨TKE⟩ and the kinetic energy after the neutrons: ${notes[0].replace(/<br>/g, '; ')}`);
  const spectra = await traces(page, 'spectra-plot');
  const layout = await page.evaluate(() => document.getElementById('spectra-plot').layout);
  for (const [quantity, axis, what] of [['combined_prompt_neutron_spectrum', 'x', 'neutron'], ['combined_prompt_gamma_spectrum', 'x2', 'gamma-ray']]) {
    const values = new Map(keylessColumn(api, 'combined_prompt_spectra', quantity));
    const t = spectra.find((s) => s.meta === 'result' && s.xaxis === axis);
    check(t && t.x.length > 50 && t.x.every((E, i) => t.y[i] === values.get(E) && t.y[i] > 0),
      `the prompt ${what} spectrum is drawn as the API's (${t?.x.length} energies)`);
  }
  check(layout.xaxis.type === 'log' && layout.yaxis.type === 'log', 'the neutron spectrum has a logarithmic energy axis');
  const mean = scalar(api, 'combined_fission_energy', 'combined_prompt_neutron_mean_energy_lab');
  const gammas = scalar(api, 'combined_fission_energy', 'combined_prompt_gamma_multiplicity');
  const gammaEnergy = scalar(api, 'combined_fission_energy', 'combined_prompt_gamma_energy');
  check(notes[1].includes(`⟨E⟩ = ${mean.toFixed(3)} MeV`) && notes[1].includes(`${gammas.toFixed(2)} γ rays, ${gammaEnergy.toFixed(2)} MeV`),
    `the spectra write the neutrons' mean energy and the gamma rays' number and energy: ${notes[1]}`);
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await screenshot(page, 'section:has(#kinetic-plot)', 'kinetic-energy.png');
  await screenshot(page, 'section:has(#spectra-plot)', 'prompt-emission.png');
  await page.addStyleTag({ content: '.top { position: sticky !important; }' });
  await page.setViewportSize(size);
  await typeEnergy(page, '0.0253eV');
}

// Photofission as a projectile: the target kept (a photon brings no
// nucleons), an energy in the photon's range, the case calculated, the
// ENDF-6 link offered as a photo-induced file; back to neutrons after.
async function photonProjectile(page, problems) {
  problems.refusalsExpected = true;  // the U-235 file still chosen is for U-236, not photofission of U-235
  await redrawn(page, () => page.selectOption('#projectile', 'photon'));
  check((await caseShown(page)) === 'U-235 + gamma 12 MeV' && (await page.inputValue('#system')) === 'U-235',
    `the photon keeps the target and starts at 12 MeV (${await caseShown(page)})`);
  check((await page.inputValue('#spin')) === '0.5', 'the spin is one the odd compound nucleus can have');
  check((await page.textContent('#evaluated-error')).includes('compound nucleus U-236'), 'the file of another compound nucleus is refused beside its box');
  check((await page.textContent('#energy-label')) === 'Photon energy' && new URL(page.url()).searchParams.get('photon') === '12MeV',
    'the energy is the photon\'s, and the address keeps it');
  const total = await massTotal(page);
  check(total && total.x.length > 100 && total.y.every((y) => y >= 0), 'the mass yields of photofission are drawn');
  await typeEnergy(page, '8MeV');
  check((await caseShown(page)) === 'U-235 + gamma 8 MeV', 'a typed photon energy is calculated');
  const endf = await page.evaluate(() => {
    const link = document.getElementById('download-endf');
    return { disabled: link.getAttribute('aria-disabled'), href: link.href, name: link.download };
  });
  check(endf.disabled === 'false' && endf.href.includes('photon=') && endf.name === 'U-235_g.endf', `the ENDF-6 link is a photo-induced file (${endf.name})`);
  await redrawn(page, () => page.selectOption('#projectile', 'neutron'));
  await typeEnergy(page, '0.0253eV');
  check((await caseShown(page)) === 'U-235 + n 0.0253 eV' && (await page.inputValue('#spin')) === '0', 'back to thermal neutrons on U-235 with spin 0');
  problems.refusalsExpected = false;
}

// The band of 8 samples: drawn around Y(A) after prompt neutrons and Y(Z),
// its edges the API's central value ± 1 sigma, kept in the address; gone
// when none is chosen.
async function uncertaintyBand(page) {
  await redrawn(page, () => page.selectOption('#samples', '8'));
  const api = await apiJson(page, '/api/calculate?target=U-235&neutron=0.0253eV&spin=0&samples=8&tables=mass_yield_uncertainties,charge_yield_uncertainties');
  for (const [plot, table, quantity, curve] of [
    ['mass-plot', 'mass_yield_uncertainties', 'yield_A', 'total, post-neutron'],
    ['element-plot', 'charge_yield_uncertainties', 'yield_Z', 'Y(Z)'],
  ]) {
    const central = columnByKey(api, table, `${quantity}_central`);
    const sigma = columnByKey(api, table, `${quantity}_sigma`);
    const shown = await traces(page, plot);
    const upper = shown.find((t) => t.fill === 'tonexty');
    const lower = shown[shown.indexOf(upper) - 1];
    const drawn = shown.find((t) => t.name === curve);
    const at = new Map(drawn.x.map((k, i) => [k, drawn.y[i]]));
    check(upper && upper.name.includes('8 samples') && upper.x.every((k, i) => upper.y[i] === central.get(k) + sigma.get(k)),
      `${plot}: the band's upper edge is the API's central value + 1 sigma (${upper?.x.length} points)`);
    const inside = lower.x.filter((k, i) => at.has(k) && lower.y[i] <= at.get(k) && at.get(k) <= upper.y[i]);
    check(inside.length === drawn.x.filter((k) => central.has(k)).length && upper.x.some((k, i) => upper.y[i] > 1.01 * lower.y[i]),
      `${plot}: the band holds the drawn ${curve} at each of its ${inside.length} keys and has a width`);
  }
  check(new URL(page.url()).searchParams.get('samples') === '8', 'the address keeps the band\'s samples');
  const sizes = await page.evaluate(() => performance.getEntriesByType('resource').filter((e) => e.name.includes('samples=8'))
    .map((e) => ({ encoded: e.encodedBodySize, decoded: e.decodedBodySize })));
  check(sizes.length > 0 && sizes.every((e) => e.encoded > 0 && e.encoded < e.decoded / 2),
    `the band's answer arrives gzipped (${sizes.map((e) => `${e.encoded} bytes for ${e.decoded}`).join(', ')})`);
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await screenshot(page, 'section:has(#mass-plot)', 'uncertainty-band.png');
  await page.addStyleTag({ content: '.top { position: sticky !important; }' });
  await redrawn(page, () => page.selectOption('#samples', '0'));
  check(!(await traces(page, 'mass-plot')).some((t) => t.fill === 'tonexty'), 'the band goes when no samples are chosen');
}

// With the isomers shown, the band's samples carry them and the chain
// yields get their band too, its edges the API's central value +- 1 sigma.
async function chainYieldBand(page) {
  await redrawn(page, () => page.check('#isomers'));
  await redrawn(page, () => page.selectOption('#samples', '8'));
  const api = await apiJson(page, '/api/calculate?target=U-235&neutron=0.0253eV&spin=0&isomers=1&samples=8&tables=chain_yield_uncertainties');
  const central = columnByKey(api, 'chain_yield_uncertainties', 'chain_yield_A_central');
  const sigma = columnByKey(api, 'chain_yield_uncertainties', 'chain_yield_A_sigma');
  await page.locator('#chain-plot').scrollIntoViewIfNeeded();
  await page.waitForFunction(() => (document.getElementById('chain-plot').data ?? []).some((t) => t.fill === 'tonexty'),
    null, { timeout: STEP_MS });
  const upper = (await traces(page, 'chain-plot')).find((t) => t.fill === 'tonexty');
  check(upper.name.includes('8 samples') && upper.x.length > 50 && upper.x.every((k, i) => upper.y[i] === central.get(k) + sigma.get(k)),
    `the chain yields' band is the API's central value + 1 sigma (${upper.x.length} chains)`);
  await redrawn(page, () => page.selectOption('#samples', '0'));
  await redrawn(page, () => page.uncheck('#isomers'));
}

// At 390 px, from an address: photofission with the band, every plot at the width.
async function phonePhotonWithBand(context, base) {
  const page = await context.newPage();
  await page.setViewportSize(PHONE);
  await redrawn(page, () => page.goto(`${base}?target=U-238&photon=12MeV&spin=0&samples=8`));
  check((await caseShown(page)) === 'U-238 + gamma 12 MeV' && (await page.inputValue('#projectile')) === 'photon',
    `the address's photofission case is shown at 390 px (${await caseShown(page)})`);
  const band = (await traces(page, 'mass-plot')).find((t) => t.fill === 'tonexty');
  check(band && band.x.length > 50, 'the band is drawn at 390 px');
  await plotsFillThePhone(page, ['mass-plot', 'element-plot', 'kinetic-plot', 'spectra-plot'], 'with photons and the band');
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await screenshot(page, 'section:has(#spectra-plot)', 'phone-prompt-emission.png');
  await page.close();
}

async function screenshots(page) {
  await page.evaluate(() => {
    document.activeElement?.blur();
    window.scrollTo(0, 0);
  });
  await screenshot(page, null, 'overview.png');
  // Panels one by one, all drawn: the controls, which stay at the top as the page scrolls, would cover them.
  await page.addStyleTag({ content: '.top { position: static !important; }' });
  await everyPlotDrawn(page);
  await screenshot(page, 'section:has(#mass-plot)', 'mass-yields.png');
  await screenshot(page, 'section:has(#element-plot)', 'element-yields.png');
  await screenshot(page, 'section:has(#chart-plot)', 'chart-of-nuclides.png');
  await screenshot(page, 'section:has(#fragment-plot)', 'fragment-properties.png');
  await screenshot(page, 'section:has(#channel-table)', 'channels.png');
  await screenshot(page, 'section:has(#summary-table)', 'summary.png');
}

async function main() {
  const watchdog = setTimeout(() => {
    console.log(`FAILED: the browser test took longer than ${DEADLINE_MS / 1000} s`);
    for (const clean of cleanups.reverse()) clean();
    process.exit(1);
  }, DEADLINE_MS);
  watchdog.unref();
  const executablePath = process.env.CHROMIUM ?? onPath(['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']);
  if (!executablePath) throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
  const { server, exited, base } = await startServer();
  cleanups.push(() => server.kill('SIGKILL'));
  const profile = mkdtempSync(join(tmpdir(), 'fission-page-profile-'));
  cleanups.push(() => rmSync(profile, { recursive: true, force: true }));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: CHROMIUM_FLAGS, viewport: { width: 1440, height: 900 }, deviceScaleFactor: 1,
  });
  // The browser reports each refused request as a failed resource load:
  // those are expected while bad input is typed, nothing else is.
  const problems = { console: [], outside: [], refusalsExpected: false };
  const refusal = /^Failed to load resource: the server responded with a status of 400/;
  const port = new URL(base).port;
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if ((url.hostname === '127.0.0.1' || url.hostname === REBOUND_HOST) && url.port === port) return route.continue();
    problems.outside.push(url.href);
    return route.abort();
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error' && !(problems.refusalsExpected && refusal.test(m.text()))) problems.console.push(m.text());
  });
  page.on('pageerror', (e) => problems.console.push(e.message));
  const started = Date.now();
  try {
    await loads(page, base, problems);
    await answersArriveCompressed(page);
    await keyboardReachesControls(page);
    await energyChangesRedraw(page);
    await badNuclideShowsError(page, problems);
    await overlayAppears(page);
    await downloadsAnswer(page);
    await typedEnergiesAreNormalised(page);
    await elementYieldsAreTheCombinedOnes(page);
    await chartLeavesSmallYieldsEmpty(page);
    await linearSwitch(page);
    await isomersBesideTheFile(page);
    await typeEnergy(page, '0.0253eV');
    await energyScan(page, problems);
    await endfDownloadReadsBack(page);
    await energyPanels(page);
    await photonProjectile(page, problems);
    await uncertaintyBand(page);
    await chainYieldBand(page);
    await screenshots(page);
    await phoneLayout(context, base);
    await phonePhotonWithBand(context, base);
    await reboundNameIsRefused(context, port);
  } finally {
    check(problems.console.length === 0, `no console error${problems.console.length ? ': ' + problems.console.join(' | ') : ''}`);
    check(problems.outside.length === 0, `no request beyond the server${problems.outside.length ? ': ' + problems.outside.join(' ') : ''}`);
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
  await stopsAtOnceWithSlowClients(server, exited, base);
  console.log(`browser steps took ${((Date.now() - started) / 1000).toFixed(1)} s`);
  clearTimeout(watchdog);
}

main()
  .catch((error) => {
    results.failed += 1;
    console.log(`FAILED: ${error.stack ?? error}`);
    for (const clean of cleanups.reverse()) clean();
  })
  .finally(() => {
    console.log(`browser test: ${results.passed} passed, ${results.failed} failed`);
    process.exitCode = results.failed === 0 ? 0 : 1;
  });
