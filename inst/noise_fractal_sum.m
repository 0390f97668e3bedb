function V = noise_fractal_sum(noise, octaves, lacunarity, gain, varargin)
%NOISE_FRACTAL_SUM  Fractal sums of any noise: fBm, ridged, billow, warped.
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X)
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y)
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y, Z)
%   V = NOISE_FRACTAL_SUM(..., NAME, VALUE, ...)
%
%   Example: six octaves of gradient noise, as fBm and ridged
%     [X, Y] = meshgrid(linspace(0, 4, 256));
%     V = noise_fractal_sum(@gradnoise, 6, 2, 0.5, X, Y);
%     R = noise_fractal_sum(@simplex, 6, 2, 0.5, X, Y, 'Kind', 'ridged');
%
%   Refusals that may surprise, each with its own error identifier
%   noise:fractal_sum:<argument> for try/catch (octaves, gain, level, ...):
%     - NOISE given by name, 'gradnoise': write the handle @gradnoise.
%     - OCTAVES 0 or 2.5: a whole number from 1 to 64 is needed.
%     - GAIN 0 or below: a negative gain can make the weights add up to 0.
%     - 'Level' or 'Output' when neither NOISE nor 'Warp' is @cellnoise.
%     - a coordinate after an option: the options come last.
%
%   Adds OCTAVES layers of NOISE, a function handle such as @gradnoise,
%   @simplex or @cellnoise, called with the coordinates X, Y, Z as given
%   (1-D, 2-D or 3-D). Layer k (k = 0 to OCTAVES - 1) is evaluated at the
%   coordinates times FREQUENCY * LACUNARITY^k and weighted by GAIN^k:
%   LACUNARITY (typically 2) sets how much finer each layer is, GAIN
%   (typically 0.5) how much weaker. The sum is divided by the sum of the
%   weights, so V stays within the bound of a single layer (1.0364 for
%   GRADNOISE, 0.98855 for SIMPLEX); since the layers partly cancel, most
%   values lie well inside it. V has the size that NOISE gives (rows x
%   columns of X).
%
%   Options, as name/value pairs after the coordinates (names in any case):
%     'Kind'        what each layer adds, with n the layer's noise value:
%                   'fbm' n (the default), 'billow' |n|, puffy shapes
%                   with creases where n is 0, or 'ridged' (1 - |n|)^2,
%                   sharp ridges where n is 0. Billow and ridged sums lie
%                   from 0 to 1 for noises within [-1, 1]; they fold the
%                   noise at 0, so they are made for GRADNOISE and SIMPLEX.
%     'Seed'        a whole number, |SEED| <= 2^24 (default 0): another
%                   pattern of the same sum. Seed s moves every layer (and
%                   the warp) by 37 s units along x and 74 s along y, the
%                   whole-unit shift that each noise's help recommends, so
%                   seeds look unrelated. GRADNOISE repeats every 256
%                   units: seeds that differ by 256 give the same sum
%                   (but for the last bits, as the shifts round).
%                   SIMPLEX rounds its coordinates to single precision:
%                   up to seed 13 the shifts stay below 1024 units, where
%                   positions are resolved to 2^-13 units; larger seeds
%                   resolve them more coarsely (to 0.0078 units at 1e5).
%     'Frequency'   a positive number (default 1): layer 0's frequency, in
%                   cycles per unit of X, Y and Z.
%     'Level'       for @cellnoise: which nearest feature point, 1 to 5
%                   (default 1; 1 to 4 with 'difference').
%     'Output'      for @cellnoise: 'distance' (default), the distance F
%                   to the LEVEL-th nearest point; 'difference', F of the
%                   next level minus F of LEVEL (F2 - F1 at level 1: 0 on
%                   the borders between cells); 'cell', the LEVEL-th point's
%                   id divided by 2^32, a value from 0 to 1 that is the
%                   same over the whole cell (a Voronoi mosaic).
%     'Warp'        a function handle such as @simplex (or @cellnoise,
%                   with 'Level' and 'Output'): domain warping. Each sample
%                   is first moved along each given axis by WARPAMOUNT
%                   times WARP's value there, WARP taken at a whole-unit
%                   offset per axis (101, 53 and 79 units times the axis
%                   number) so that the moves are unrelated; the sum is
%                   then taken at the moved samples. WARP is called with
%                   the coordinates in their own units, not scaled by
%                   'Frequency'; a fractal warp is a handle to a sum.
%     'WarpAmount'  a finite number (default 1), in units of X, Y and Z.
%
%   Every value is the modules' results put together by IEEE operations
%   (additions, multiplications, the division and |n|) in a fixed order,
%   so the same coordinates give the same bits on every machine. The layer
%   frequencies are the correctly rounded values of FREQUENCY *
%   LACUNARITY^k, worked out with multiplications alone (a library's pow
%   may round otherwise); with LACUNARITY 2, or any whose powers are exact,
%   that is the plain product.
%
%   A large field is summed in blocks of columns, each small enough for the
%   processor's cache: the same bits as one sum over the whole field, in
%   about a quarter of the time. Coordinates with one element go whole to
%   NOISE with every block; coordinates of unequal sizes, which only a
%   NOISE that broadcasts takes, make one sum over the whole field.
%
%   Each layer is also shifted by a fixed amount per axis (0.3183, 0.5772
%   and 0.7071 units times k), so that the layers' lattices do not line
%   up: both gradient noises are 0 (or nearly) at every lattice point, and
%   without the shift every layer would vanish at the origin together.
%
%   Part of the noise package; the name carries the package's prefix so
%   that it cannot clash with another package's fractal_sum.
%
%   Example: a warped fBm, a cellular sum of F2 - F1 and another seed
%     [X, Y] = meshgrid(linspace(0, 4, 256));
%     W = noise_fractal_sum(@gradnoise, 6, 2, 0.5, X, Y, 'Warp', @simplex, 'WarpAmount', 2);
%     C = noise_fractal_sum(@cellnoise, 3, 2, 0.5, X, Y, 'Output', 'difference');
%     S = noise_fractal_sum(@gradnoise, 6, 2, 0.5, X, Y, 'Seed', 1, 'Frequency', 2);
%     imwrite((W - min(W(:))) / (max(W(:)) - min(W(:))), 'warped.png');   % full contrast
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE, NOISE_TILE, NOISE.

if nargin < 5
  refuse('arguments', 'NOISE, OCTAVES, LACUNARITY, GAIN and X at least are needed');
end
plan = checked_plan(noise, octaves, lacunarity, gain, varargin);
coordinates = plan.coordinates;

% Blocks of whole columns of about this many samples: every temporary of a
% block (coordinates, a layer, the sum) stays in the processor's cache,
% where whole-field temporaries would make fresh memory for every layer.
block_samples = 2 ^ 15;
field_rows = size(coordinates{1}, 1);
field_columns = numel(coordinates{1}) / max(field_rows, 1);
per_block = max(1, floor(block_samples / max(field_rows, 1)));
% Coordinates that a handle would broadcast against one another go whole.
same_count = cellfun(@(c) numel(c) == 1 || numel(c) == numel(coordinates{1}), coordinates);
if field_columns <= per_block || ~all(same_count)
  V = layer_sum(plan, coordinates);
  return;
end
V = [];
for first = 1:per_block:field_columns
  taken = first:min(first + per_block - 1, field_columns);
  block = coordinates;
  for axis = 1:numel(block)
    if numel(block{axis}) > 1
      block{axis} = block{axis}(:, taken);   % a 2-D index folds trailing dimensions
    end
  end
  part = layer_sum(plan, block);
  if isempty(V)   % a noise may give pages
    V = zeros(field_rows, field_columns, size(part, 3));
  end
  V(:, taken, :) = part;
end
end

% The sum itself; each element takes the same operations in the same order
% whether the field comes whole or in blocks.
function V = layer_sum(plan, coordinates)
if ~isempty(plan.warp)
  coordinates = warped(plan, coordinates);
end
noise = plan.noise;
frequencies = plan.frequencies;
offsets = plan.offsets;
weights = plan.weights;
scaled = coordinates;
V = 0;
for k = 1:plan.octaves
  for axis = 1:numel(coordinates)
    scaled{axis} = frequencies(k) * coordinates{axis} + offsets(k, axis);
  end
  if plan.direct
    n = noise(scaled{:});
  else
    n = noise(scaled);
  end
  switch plan.kind
    case 'fbm'
      V = V + weights(k) * n;
    case 'billow'
      V = V + weights(k) * abs(n);
    case 'ridged'
      ridge = 1 - abs(n);
      V = V + weights(k) * (ridge .* ridge);
  end
end
V = V / plan.total;
end

% The samples moved by the warp field, one call of it per axis.
function moved = warped(plan, coordinates)
moved = coordinates;
for component = 1:numel(coordinates)
  at = coordinates;
  for axis = 1:numel(coordinates)
    at{axis} = coordinates{axis} + plan.warp_offsets(component, axis);
  end
  if plan.warp_direct
    move = plan.warp(at{:});
  else
    move = plan.warp(at);
  end
  if numel(move) == numel(coordinates{component})   % an N-D coordinate keeps its shape
    move = reshape(move, size(coordinates{component}));
  end
  moved{component} = coordinates{component} + plan.warp_amount * move;
end
end

% Every argument checked, in order, before any noise is called; the sum's
% frequencies, offsets and weights worked out once.
function plan = checked_plan(noise, octaves, lacunarity, gain, rest)
if ~isa(noise, 'function_handle')
  refuse('noise', 'NOISE must be a function handle such as @gradnoise, @simplex or @cellnoise');
end
if ~is_real_scalar(octaves) || octaves < 1 || octaves > 64 || octaves ~= fix(octaves)
  refuse('octaves', 'OCTAVES must be a whole number from 1 to 64');
end
check_positive(lacunarity, 'lacunarity');
check_positive(gain, 'gain');
first_option = find(cellfun(@ischar, rest), 1);
if isempty(first_option)
  first_option = numel(rest) + 1;
end
coordinates = rest(1:first_option - 1);
if isempty(coordinates) || numel(coordinates) > 3 || ...
   ~all(cellfun(@(c) isnumeric(c) && isreal(c), coordinates))
  refuse('coordinates', ['X, Y and Z must be 1 to 3 real numeric arrays after GAIN, ' ...
                         'before the options']);
end
options = checked_options(rest(first_option:end), noise);

plan.coordinates = coordinates;
plan.octaves = double(octaves);
plan.kind = options.kind;
plan.frequencies = layer_frequencies(double(options.frequency), double(lacunarity), plan.octaves);
if ~all(plan.frequencies >= realmin & plan.frequencies <= realmax)
  refuse('lacunarity', 'FREQUENCY * LACUNARITY^(OCTAVES - 1) leaves the range of doubles');
end
[plan.weights, plan.total] = layer_weights(double(gain), plan.octaves);
if ~isfinite(plan.total)
  refuse('gain', 'GAIN^(OCTAVES - 1) overflows');
end
layer_shift = [0.3183 0.5772 0.7071];   % per axis; any non-integer values will do
seed_shift = double(options.seed) * [37 74 0];
plan.offsets = shifts(0:plan.octaves - 1, layer_shift, seed_shift, numel(coordinates));
[plan.noise, plan.direct] = sampler(noise, options);
plan.warp = [];
if ~isempty(options.warp)
  [plan.warp, plan.warp_direct] = sampler(options.warp, options);
  warp_step = [101 53 79];   % whole units: the fractions within the cells stay
  plan.warp_offsets = shifts(1:numel(coordinates), warp_step, seed_shift, numel(coordinates));
  plan.warp_amount = double(options.warpamount);
end
end

% Row r: MULTIPLES(r) times STEP plus SEED_SHIFT, per axis, element by
% element (a matrix product might take another order).
function offsets = shifts(multiples, step, seed_shift, axes_given)
used = 1:axes_given;
offsets = bsxfun(@plus, bsxfun(@times, multiples(:), step(used)), seed_shift(used));
end

% The name/value options, each value checked; a missing one takes its default.
function options = checked_options(pairs, noise)
names = {'Kind', 'Seed', 'Frequency', 'Level', 'Output', 'Warp', 'WarpAmount'};
options = struct('kind', 'fbm', 'seed', 0, 'frequency', 1, 'level', 1, ...
                 'output', 'distance', 'warp', [], 'warpamount', 1);
if isempty(pairs)   % the defaults need no check
  return;
end
listed = @() ['the options are ''' strjoin(names, ''', ''') ''''];
if mod(numel(pairs), 2) ~= 0
  refuse('option', ['options come as name/value pairs after the coordinates: ' listed()]);
end
given = {};
for p = 1:2:numel(pairs)
  name = pairs{p};
  match = [];
  if ischar(name) && size(name, 1) == 1
    match = find(strcmpi(name, names));
  end
  if isempty(match)
    refuse('option', ['no such option, ' shown(name) ': ' listed()]);
  end
  field = lower(names{match});
  options.(field) = pairs{p + 1};
  given{end + 1} = field;
end
options.kind = one_of(options.kind, {'fbm', 'ridged', 'billow'}, 'kind');
seed = options.seed;
if ~is_real_scalar(seed) || ~(abs(seed) <= 2 ^ 24) || seed ~= fix(seed)
  refuse('seed', 'SEED must be a whole number from -2^24 to 2^24');
end
check_positive(options.frequency, 'frequency');
if any(strcmp(given, 'warp')) && ~isa(options.warp, 'function_handle')
  refuse('warp', 'WARP must be a function handle such as @simplex or @gradnoise');
end
amount = options.warpamount;
if ~is_real_scalar(amount) || ~isfinite(amount)
  refuse('warpamount', 'WARPAMOUNT must be a finite number');
end
if any(strcmp(given, 'warpamount')) && isempty(options.warp)
  refuse('warpamount', 'WARPAMOUNT moves the samples of a WARP, and no WARP is given');
end
options.output = one_of(options.output, {'distance', 'difference', 'cell'}, 'output');
cellular = is_cellnoise(noise) || is_cellnoise(options.warp);
if any(strcmp(given, 'output')) && ~cellular
  refuse('output', ['OUTPUT chooses what @cellnoise gives, and neither NOISE nor WARP ' ...
                     'is @cellnoise']);
end
highest = 5 - strcmp(options.output, 'difference');
level = options.level;
if ~is_real_scalar(level) || ~(level >= 1 && level <= highest) || level ~= fix(level)
  refuse('level', sprintf('LEVEL must be a whole number from 1 to %d with OUTPUT ''%s''', ...
                          highest, options.output));
end
if any(strcmp(given, 'level')) && ~cellular
  refuse('level', 'LEVEL chooses a level of @cellnoise, and neither NOISE nor WARP is @cellnoise');
end
options.level = double(level);
end

% NOISE itself (DIRECT), or for @cellnoise a function of a cell of
% coordinates that gives the output and level that the options choose.
function [sample, direct] = sampler(noise, options)
direct = ~is_cellnoise(noise);
sample = noise;
if direct
  return;
end
level = options.level;
switch options.output
  case 'distance'
    sample = @(coordinates) page(noise(level, coordinates{:}), level);
  case 'difference'
    sample = @(coordinates) gap(noise(level + 1, coordinates{:}), level);
  case 'cell'
    sample = @(coordinates) cell_value(noise, level, coordinates);
end
end

function F = page(D, level)
F = D(:, :, level);
end

function F = gap(D, level)
F = D(:, :, level + 1) - D(:, :, level);
end

% The id of the LEVEL-th nearest point as a value from 0 to 1, per cell.
function F = cell_value(noise, level, coordinates)
[~, ids] = noise(level, coordinates{:});
F = ids(:, :, level) / 4294967296;
end

function yes = is_cellnoise(noise)
yes = isa(noise, 'function_handle') && any(strcmp(func2str(noise), {'cellnoise', '@cellnoise'}));
end

% FREQUENCY * LACUNARITY^k for k = 0 to OCTAVES - 1, each correctly
% rounded: the product is carried as the unevaluated sum of two doubles,
% HIGH + LOW, and each step's product is split exactly (Dekker's product,
% from halves of 26 significant bits, which multiply exactly), so only
% IEEE multiplications and additions take part and every machine gives
% the same bits.
function f = layer_frequencies(frequency, lacunarity, octaves)
splitter = 134217729;   % 2^27 + 1
[l_high, l_low] = halves(lacunarity, splitter);
f = zeros(1, octaves);
high = frequency;
low = 0;
for k = 1:octaves
  f(k) = high;
  product = high * lacunarity;
  [h_high, h_low] = halves(high, splitter);
  error_term = ((h_high * l_high - product) + h_high * l_low + h_low * l_high) + h_low * l_low;
  error_term = error_term + low * lacunarity;
  high = product + error_term;
  low = error_term - (high - product);
end
end

function [high, low] = halves(a, splitter)
scaled = splitter * a;
high = scaled - (scaled - a);
low = a - high;
end

% GAIN^k by repeated multiplication, and their sum in the same order.
function [weights, total] = layer_weights(gain, octaves)
weights = zeros(1, octaves);
weight = 1;
total = 0;
for k = 1:octaves
  weights(k) = weight;
  total = total + weight;
  weight = weight * gain;
end
end

% VALUE, one of the texts ALLOWED in any case, in lower case.
function value = one_of(value, allowed, argument)
if ~ischar(value) || ~any(strcmpi(value, allowed))
  refuse(argument, sprintf('%s must be ''%s'' or ''%s''', upper(argument), ...
                           strjoin(allowed(1:end - 1), ''', '''), allowed{end}));
end
value = lower(value);
end

function check_positive(value, argument)
if ~is_real_scalar(value) || ~(value > 0) || ~isfinite(value)
  refuse(argument, [upper(argument) ' must be a positive finite number']);
end
end

function yes = is_real_scalar(value)
yes = isnumeric(value) && isreal(value) && isscalar(value);
end

function text = shown(value)
if ischar(value)
  text = ['''' value ''''];
else
  text = ['a ' class(value)];
end
end

function refuse(argument, message)
error(['noise:fractal_sum:' argument], 'noise_fractal_sum: %s', message);
end

% Tests, run by Octave's "test noise_fractal_sum"; MATLAB reads them as
% comments. A plain function stands in for a noise, so that the sum is
% checked whether or not the modules are built.
%
%!shared bits, x, y, shift, layer
%! ## Bit patterns as 32-bit halves: exact in assert on every Octave version.
%! bits = @(v) typecast (double (v(:)), "uint32");
%! x = linspace (-3, 5, 101);
%! y = linspace (2, -1, 101);
%! shift = [0.3183 0.5772 0.7071];
%! layer = @(x, y) x .* 0.5 + y;
%
% One octave is the noise itself.
%!assert (bits (noise_fractal_sum (layer, 1, 2, 0.5, x, y)), bits (layer (x, y)))
%
% Three octaves: the weighted, shifted layers in this order, divided by the
% sum of the weights.
%!test
%! by_hand = ((layer (x, y) + 0.6 * layer (3 * x + shift(1), 3 * y + shift(2))) + ...
%!            0.36 * layer (9 * x + 2 * shift(1), 9 * y + 2 * shift(2))) / 1.96;
%! assert (bits (noise_fractal_sum (layer, 3, 3, 0.6, x, y)), bits (by_hand));
%
% One, two and three coordinates reach the noise as given.
%!test
%! seen = noise_fractal_sum (@(varargin) numel (varargin) + 0 * varargin{1}, 2, 2, 0.5, x);
%! assert (seen, ones (size (x)));
%! seen = noise_fractal_sum (@(varargin) numel (varargin) + 0 * varargin{1}, 2, 2, 0.5, x, y, y);
%! assert (seen, 3 * ones (size (x)));
%
% With a module: within the single layer's bound.
%!test
%! if exist ("gradnoise") == 3
%!   v = noise_fractal_sum (@gradnoise, 6, 2, 0.5, x, y, 0.5 + 0 * x);
%!   assert (all (abs (v) <= 1.0364) && std (v) > 0.05);
%! end
%
% A field of several column blocks (the last one short) gives the bits of
% the sum over the whole field, element by element; a one-element
% coordinate goes whole to every block, and the pages of a noise that gives
% several stay.
%!test
%! [X, Y] = meshgrid (linspace (-3, 5, 500), linspace (2, -1, 200));
%! whole = @(y) ((layer (X, y) + 0.6 * layer (3 * X + shift(1), 3 * y + shift(2))) + ...
%!               0.36 * layer (9 * X + 2 * shift(1), 9 * y + 2 * shift(2))) / 1.96;
%! assert (bits (noise_fractal_sum (layer, 3, 3, 0.6, X, Y)), bits (whole (Y)));
%! assert (bits (noise_fractal_sum (layer, 3, 3, 0.6, X, 0.25)), bits (whole (0.25)));
%! pages = @(x, y) cat (3, layer (x, y), layer (y, x));
%! both = noise_fractal_sum (pages, 3, 3, 0.6, X, Y);
%! assert (size (both), [200 500 2]);
%! assert (bits (both(:, :, 1)), bits (whole (Y)));
%
% Coordinates that a handle broadcasts against one another (a row of more
% than one block's samples, a column) reach it whole.
%!test
%! row = linspace (0, 1, 40000);
%! column = [0.5; 0.25];
%! by_hand = (layer (row, column) + 0.5 * layer (2 * row + shift(1), 2 * column + shift(2))) / 1.5;
%! assert (bits (noise_fractal_sum (layer, 2, 2, 0.5, row, column)), bits (by_hand));
%
% The same with a module, trailing dimensions folded into the columns.
%!test
%! if exist ("gradnoise") == 3
%!   [X, Y, Z] = ndgrid (linspace (0, 6, 100), linspace (0, 3, 50), linspace (0, 2, 20));
%!   V = 0;
%!   weight = 1;
%!   for k = 0:5
%!     f = 2 ^ k;
%!     V = V + weight * gradnoise (f * X + k * shift(1), f * Y + k * shift(2), f * Z + k * shift(3));
%!     weight = weight * 0.5;
%!   end
%!   blocked = noise_fractal_sum (@gradnoise, 6, 2, 0.5, X, Y, Z);
%!   assert (size (blocked), [100 1000]);
%!   assert (bits (blocked), bits (V / 1.96875));
%! end
%
% Known values of each module, kind and option hold their bits. The first
% four, fBm sums with lacunarities whose powers are exact (2) and inexact
% (1.9, 2.1), are the bits that the sum gave before it had kinds.
%!test
%! if exist ("gradnoise") == 3
%!   x = [0.25 -3.7 12.5 100.125];
%!   y = [1.5 2.25 -0.75 7];
%!   z = [0.5 0.5 3.3 -2];
%!   hex = @(v) cellstr (num2hex (v(:)))';
%!   known = {
%!     {@gradnoise, 6, 2, 0.5, x, y, z}, ...
%!     {"3fd8cd3afb163449", "3fccc2ff253699cf", "bfd3ff11968449a1", "bf75c67a46e077a7"}
%!     {@simplex, 4, 1.9, 0.6, x, y}, ...
%!     {"bfd8786842969696", "3fb8dcbba14b4b4b", "bfcac9fb7cc78786", "3f8c588888000007"}
%!     {@gradnoise, 5, 2.1, 0.45, x}, ...
%!     {"3fb20c0ded80bad1", "3fbdaa2b7048b01e", "3fb0916d4d83b7b7", "bfb63a0adcdb83c8"}
%!     {@(x, y, z) cellnoise(1, x, y, z), 3, 2, 0.5, x, y, z}, ...
%!     {"3feb28f9f2febdf7", "3ff4b30bf8ff198e", "3feb6204ecea2e69", "3ff0e5ad828c6341"}
%!     {@gradnoise, 6, 2, 0.5, x, y, z, "Kind", "ridged"}, ...
%!     {"3fd8fef7416217b1", "3fdf4722d9c4e6c3", "3fd9954390ea0f67", "3fe8d0348e113461"}
%!     {@simplex, 5, 2, 0.5, x, y, z, "Kind", "billow"}, ...
%!     {"3fd030e75fad6b5b", "3fce58dd66318c63", "3fda58d1a5294a53", "3fe1296e76b5ad6b"}
%!     {@gradnoise, 4, 2, 0.5, x, y, z, "Warp", @simplex, "WarpAmount", 1.5}, ...
%!     {"3fda1543c4685aa4", "bfa1be65b5650531", "3fd0977cc074489a", "3f8f7e378462ec95"}
%!     {@cellnoise, 3, 2, 0.5, x, y, z, "Output", "difference"}, ...
%!     {"3fcc622bf7b67032", "3fd2a77dcf36b691", "3fc5ac3ce882a6e2", "3fc64a7fe230ddf3"}
%!     {@cellnoise, 2, 2, 0.5, x, y, z, "Output", "cell", "Level", 2}, ...
%!     {"3fc22306702aaaab", "3fd153076b555555", "3febf726e4600000", "3fdb59c91d155555"}
%!     {@gradnoise, 6, 2, 0.5, x, y, z, "Seed", 5, "Frequency", 1.5}, ...
%!     {"bfc8fe3c8dadb22d", "3fc3db15affe5846", "bfa7a67b4d2d69fa", "3fc6568b8fa0b30b"}
%!   };
%!   for k = 1:rows (known)
%!     assert (hex (noise_fractal_sum (known{k, 1}{:})), known{k, 2});
%!   end
%! end
%
% Ridged and billow sums: each layer folded at 0, in the order of fBm.
%!test
%! wave = @(x, y) sin (x) .* cos (y);
%! x = linspace (-3, 5, 101);
%! y = linspace (2, -1, 101);
%! s = [0.3183 0.5772];
%! n0 = wave (x, y);
%! n1 = wave (3 * x + s(1), 3 * y + s(2));
%! billow = (abs (n0) + 0.6 * abs (n1)) / 1.6;
%! ridged = ((1 - abs (n0)) .* (1 - abs (n0)) + 0.6 * ((1 - abs (n1)) .* (1 - abs (n1)))) / 1.6;
%! assert (bits (noise_fractal_sum (wave, 2, 3, 0.6, x, y, "Kind", "billow")), bits (billow));
%! assert (bits (noise_fractal_sum (wave, 2, 3, 0.6, x, y, "kind", "RIDGED")), bits (ridged));
%! assert (bits (noise_fractal_sum (wave, 2, 3, 0.6, x, y, "Kind", "fbm")), ...
%!         bits (noise_fractal_sum (wave, 2, 3, 0.6, x, y)));
%
% Seed s moves every layer by 37 s along x and 74 s along y (z stays):
% one octave is the noise there; Frequency scales layer 0.
%!test
%! probe = @(varargin) varargin{1} + 1000 * varargin{end};
%! x = linspace (-3, 5, 11);
%! y = linspace (2, -1, 11);
%! one = @(varargin) bits (noise_fractal_sum (probe, 1, 2, 0.5, varargin{:}));
%! assert (one (x, y, "Seed", 3), bits (probe (x + 111, y + 222)));
%! assert (one (x, y, y, "Seed", -2), bits (probe (x - 74, y - 148, y)));
%! assert (one (x, "Seed", 1), bits (probe (x + 37)));
%! assert (one (x, y, "Frequency", 3), bits (probe (3 * x, 3 * y)));
%! by_hand = (probe (2.5 * x + 37, 2.5 * y + 74) + ...
%!            0.5 * probe (5 * x + (0.3183 + 37), 5 * y + (0.5772 + 74))) / 1.5;
%! two = noise_fractal_sum (probe, 2, 2, 0.5, x, y, "Seed", 1, "Frequency", 2.5);
%! assert (bits (two), bits (by_hand));
%! if exist ("gradnoise") == 3
%!   assert (bits (noise_fractal_sum (@gradnoise, 1, 2, 0.5, x, y, "Seed", 4)), ...
%!           bits (gradnoise (x + 148, y + 296)));
%!   assert (noise_fractal_sum (@gradnoise, 3, 2, 0.5, x, y, "Seed", 7), ...
%!           noise_fractal_sum (@gradnoise, 3, 2, 0.5, x, y, "Seed", 7 + 256), 1e-10);
%! end
%
% Layer frequencies are correctly rounded: 2.759^2 rounds up to ...30c,
% where a library's pow may give ...30b. A probe that is 1 only at the
% exact coordinate of layer 2 finds it.
%!test
%! at_layer_2 = hex2num ("401e72c55c96030c") + 2 * 0.3183;
%! probe = @(x) double (x == at_layer_2);
%! assert (noise_fractal_sum (probe, 3, 2.759, 1, 1), 1 / 3);
%
% Domain warping: each axis moved by the amount times the warp at an
% offset of 101, 53 and 79 units times the axis number (and the seed's
% shift), then the sum at the moved samples.
%!test
%! wave = @(x, y) sin (x) .* cos (y);
%! bend = @(x, y) sin (0.7 * x - 0.2 * y);
%! x = linspace (-3, 5, 101);
%! y = linspace (2, -1, 101);
%! mx = x + 1.5 * bend (x + 101, y + 53);
%! my = y + 1.5 * bend (x + 202, y + 106);
%! by_hand = (wave (mx, my) + 0.5 * wave (2 * mx + 0.3183, 2 * my + 0.5772)) / 1.5;
%! warped = noise_fractal_sum (wave, 2, 2, 0.5, x, y, "Warp", bend, "WarpAmount", 1.5);
%! assert (bits (warped), bits (by_hand));
%! mx = x + bend (x + (101 + 37), y + (53 + 74));
%! my = y + bend (x + (202 + 37), y + (106 + 74));
%! by_hand = wave (mx + 37, my + 74);
%! warped = noise_fractal_sum (wave, 1, 2, 0.5, x, y, "Warp", bend, "Seed", 1);
%! assert (bits (warped), bits (by_hand));
%
% @cellnoise directly: the distance of a level, the difference of the
% next level's and its own, and the id as a cell value from 0 to 1.
%!test
%! if exist ("cellnoise") == 3
%!   [X, Y] = meshgrid (linspace (0, 6, 40), linspace (0, 3, 30));
%!   [D, ID] = cellnoise (3, X, Y);
%!   one = @(varargin) noise_fractal_sum (@cellnoise, 1, 2, 0.5, X, Y, varargin{:});
%!   assert (bits (one ()), bits (D(:, :, 1)));
%!   assert (bits (one ("Level", 3)), bits (D(:, :, 3)));
%!   assert (bits (one ("Output", "difference")), bits (D(:, :, 2) - D(:, :, 1)));
%!   assert (bits (one ("Output", "difference", "Level", 2)), bits (D(:, :, 3) - D(:, :, 2)));
%!   assert (bits (one ("Output", "cell", "Level", 2)), bits (ID(:, :, 2) / 2 ^ 32));
%!   assert (all (one ("Output", "cell")(:) < 1));
%!   moved = X + gradnoise (X + 101, Y + 53);
%!   assert (bits (noise_fractal_sum (@gradnoise, 1, 2, 0.5, X, Y, "Warp", @gradnoise)), ...
%!           bits (gradnoise (moved, Y + gradnoise (X + 202, Y + 106))));
%!   E = cellnoise (2, X + 101, Y + 53);
%!   moved = X + 0.5 * (E(:, :, 2) - E(:, :, 1));
%!   E = cellnoise (2, X + 202, Y + 106);
%!   warped = simplex (moved, Y + 0.5 * (E(:, :, 2) - E(:, :, 1)));
%!   assert (bits (noise_fractal_sum (@simplex, 1, 2, 0.5, X, Y, "Warp", @cellnoise, ...
%!                                    "WarpAmount", 0.5, "Output", "difference")), bits (warped));
%! end
%
% Every kind and option gives in blocks of columns the bits of the sum
% over slices small enough to go whole, N-D coordinates folded as ever.
%!test
%! wave = @(x, y, z) sin (x) .* cos (y) + 0.25 * z;
%! bend = @(x, y, z) sin (0.7 * x - 0.2 * y + z);
%! [X, Y, Z] = ndgrid (linspace (-3, 5, 150), linspace (2, -1, 60), linspace (0, 1, 5));
%! runs = {{"Kind", "ridged", "Seed", 2}, {"Kind", "billow", "Frequency", 1.7}, ...
%!         {"Warp", bend, "WarpAmount", 0.8}};
%! for r = 1:numel (runs)
%!   blocked = noise_fractal_sum (wave, 4, 2, 0.5, X, Y, Z, runs{r}{:});
%!   assert (size (blocked), [150 300]);
%!   for first = 1:100:300
%!     c = first:first + 99;
%!     slice = noise_fractal_sum (wave, 4, 2, 0.5, X(:, c), Y(:, c), Z(:, c), runs{r}{:});
%!     assert (bits (blocked(:, c)), bits (slice));
%!   end
%! end
%
% Bad calls: each refused with its message and identifier before the noise
% is called (the stand-in noise fails if it is).
%!test
%! never = @(varargin) error ("test:called", "the noise was called");
%! x = linspace (0, 1, 5);
%! bad = {
%!   {never, 6, 2, 0.5}, "arguments", "NOISE, OCTAVES, LACUNARITY, GAIN and X"
%!   {"gradnoise", 6, 2, 0.5, x}, "noise", "NOISE must be a function handle"
%!   {never, 0, 2, 0.5, x}, "octaves", "OCTAVES must be a whole number from 1 to 64"
%!   {never, -1, 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, 2.5, 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, 65, 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, NaN, 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, [2 3], 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, "6", 2, 0.5, x}, "octaves", "OCTAVES must be a whole number"
%!   {never, 6, 0, 0.5, x}, "lacunarity", "LACUNARITY must be a positive finite number"
%!   {never, 6, -2, 0.5, x}, "lacunarity", "LACUNARITY must be a positive"
%!   {never, 6, Inf, 0.5, x}, "lacunarity", "LACUNARITY must be a positive"
%!   {never, 6, 2i, 0.5, x}, "lacunarity", "LACUNARITY must be a positive"
%!   {never, 64, 1e10, 0.5, x}, "lacunarity", "LACUNARITY^(OCTAVES - 1) leaves the range"
%!   {never, 6, 2, 0, x}, "gain", "GAIN must be a positive finite number"
%!   {never, 4, 2, -1, x}, "gain", "GAIN must be a positive"
%!   {never, 6, 2, NaN, x}, "gain", "GAIN must be a positive"
%!   {never, 64, 2, 1e10, x}, "gain", "GAIN^(OCTAVES - 1) overflows"
%!   {never, 6, 2, 0.5, "Kind", "fbm"}, "coordinates", ...
%!     "X, Y and Z must be 1 to 3 real numeric arrays"
%!   {never, 6, 2, 0.5, x, x, x, x}, "coordinates", "X, Y and Z must be 1 to 3"
%!   {never, 6, 2, 0.5, {x}}, "coordinates", "X, Y and Z must be 1 to 3"
%!   {never, 6, 2, 0.5, x + 1i}, "coordinates", "X, Y and Z must be 1 to 3"
%!   {never, 6, 2, 0.5, x, "Kind"}, "option", ...
%!     "options come as name/value pairs after the coordinates: the options are 'Kind', 'Seed'"
%!   {never, 6, 2, 0.5, x, "Kind", "ridged", x}, "option", "options come as name/value pairs"
%!   {never, 6, 2, 0.5, x, "Colour", 1}, "option", "no such option, 'Colour': the options are"
%!   {never, 6, 2, 0.5, x, "Kind", "turbulence"}, "kind", "KIND must be 'fbm', 'ridged' or 'billow'"
%!   {never, 6, 2, 0.5, x, "Kind", 3}, "kind", "KIND must be"
%!   {never, 6, 2, 0.5, x, "Seed", 1.5}, "seed", "SEED must be a whole number from -2^24 to 2^24"
%!   {never, 6, 2, 0.5, x, "Seed", 2^24 + 1}, "seed", "SEED must be a whole number"
%!   {never, 6, 2, 0.5, x, "Seed", NaN}, "seed", "SEED must be a whole number"
%!   {never, 6, 2, 0.5, x, "Frequency", 0}, "frequency", ...
%!     "FREQUENCY must be a positive finite number"
%!   {never, 6, 2, 0.5, x, "Frequency", Inf}, "frequency", "FREQUENCY must be a positive"
%!   {never, 6, 2, 0.5, x, "Warp", "simplex"}, "warp", "WARP must be a function handle"
%!   {never, 6, 2, 0.5, x, "Warp", []}, "warp", "WARP must be a function handle"
%!   {never, 6, 2, 0.5, x, "Warp", never, "WarpAmount", Inf}, "warpamount", ...
%!     "WARPAMOUNT must be a finite number"
%!   {never, 6, 2, 0.5, x, "WarpAmount", 2}, "warpamount", "WARPAMOUNT moves the samples of a WARP"
%!   {@cellnoise, 6, 2, 0.5, x, "Output", "f2-f1"}, "output", ...
%!     "OUTPUT must be 'distance', 'difference' or 'cell'"
%!   {never, 6, 2, 0.5, x, "Output", "distance"}, "output", "neither NOISE nor WARP is @cellnoise"
%!   {@cellnoise, 6, 2, 0.5, x, "Level", 0}, "level", ...
%!     "LEVEL must be a whole number from 1 to 5 with OUTPUT 'distance'"
%!   {@cellnoise, 6, 2, 0.5, x, "Level", 6}, "level", "LEVEL must be a whole number from 1 to 5"
%!   {@cellnoise, 6, 2, 0.5, x, "Level", 1.5}, "level", "LEVEL must be a whole number from 1 to 5"
%!   {@cellnoise, 6, 2, 0.5, x, "Level", 5, "Output", "difference"}, "level", ...
%!     "from 1 to 4 with OUTPUT 'difference'"
%!   {never, 6, 2, 0.5, x, "Level", 2}, "level", "neither NOISE nor WARP is @cellnoise"
%! };
%! for b = 1:rows (bad)
%!   [call, id, message] = bad{b, :};
%!   try
%!     noise_fractal_sum (call{:});
%!     error ("test:passed", "bad call %d was not refused", b);
%!   catch err
%!     assert (strcmp (err.identifier, ["noise:fractal_sum:" id]), "bad call %d: %s", b, ...
%!             err.identifier);
%!     assert (strncmp (err.message, "noise_fractal_sum: ", 19), "bad call %d: %s", b, err.message);
%!     assert (! isempty (strfind (err.message, message)), "bad call %d: %s", b, err.message);
%!   end
%! end
%
% Demos, run by Octave's "demo noise_fractal_sum": each draws a picture.
%!demo
%! ## fBm: six octaves of gradient noise, 4 units across
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! imagesc (noise_fractal_sum (@gradnoise, 6, 2, 0.5, X, Y, 0.5 + 0 * X));
%! axis image off;  colormap (gray (256));
%! title ("noise\\_fractal\\_sum (@gradnoise, 6, 2, 0.5, X, Y, Z)");
%!demo
%! ## Ridged: sharp ridges where each layer of simplex noise is 0
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! imagesc (noise_fractal_sum (@simplex, 6, 2, 0.5, X, Y, 0.5 + 0 * X, "Kind", "ridged"));
%! axis image off;  colormap (gray (256));
%! title ("'Kind', 'ridged' with @simplex");
%!demo
%! ## Billow: |n| of each layer, creased where it is 0
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! imagesc (noise_fractal_sum (@gradnoise, 6, 2, 0.5, X, Y, 0.5 + 0 * X, "Kind", "billow"));
%! axis image off;  colormap (gray (256));
%! title ("'Kind', 'billow' with @gradnoise");
%!demo
%! ## Domain warping: fBm of gradnoise at samples moved by simplex noise
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! imagesc (noise_fractal_sum (@gradnoise, 6, 2, 0.5, X, Y, 0.5 + 0 * X, ...
%!                             "Warp", @simplex, "WarpAmount", 2));
%! axis image off;  colormap (gray (256));
%! title ("'Warp', @simplex, 'WarpAmount', 2");
%!demo
%! ## A cellular sum: three octaves of F2 - F1 of cellnoise
%! [X, Y] = meshgrid (linspace (0, 8, 256));
%! imagesc (noise_fractal_sum (@cellnoise, 3, 2, 0.5, X, Y, 0.5 + 0 * X, "Output", "difference"));
%! axis image off;  colormap (gray (256));
%! title ("@cellnoise, 'Output', 'difference'");
