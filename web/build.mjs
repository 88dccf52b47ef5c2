// Builds the page into dist/: the page's own files as written, and the
// plotting library from node_modules, so that the server offers one folder
// that works without any network.
import { cpSync, mkdirSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
const dist = join(here, 'dist');
const plotly = dirname(createRequire(import.meta.url).resolve('plotly.js-dist-min/package.json'));

rmSync(dist, { recursive: true, force: true });
cpSync(join(here, 'src'), dist, { recursive: true });
mkdirSync(join(dist, 'vendor'), { recursive: true });
cpSync(join(plotly, 'plotly.min.js'), join(dist, 'vendor', 'plotly.min.js'));
cpSync(join(plotly, 'LICENSE'), join(dist, 'vendor', 'plotly-LICENSE.txt'));
console.log(`page built in ${dist}`);
