function V = noise_fractal_sum(noise, octaves, lacunarity, gain, varargin)
%NOISE_FRACTAL_SUM  Fractal sum of a noise function over several octaves.
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X)
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y)
%   V = NOISE_FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y, Z)
%
%   Adds OCTAVES layers of NOISE, a function handle such as @gradnoise or
%   @simplex called with the coordinates X, Y, Z as given (1-D, 2-D or 3-D).
%   Layer k (k = 0 to OCTAVES - 1) is evaluated at the coordinates times
%   LACUNARITY^k and weighted by GAIN^k: LACUNARITY (typically 2) sets how
%   much finer each layer is, GAIN (typically 0.5) how much weaker. The sum
%   is divided by the sum of the weights, so V stays within the bound of a
%   single layer (1.0364 for GRADNOISE, 0.98855 for SIMPLEX); since the
%   layers partly cancel, most values lie well inside it. V has the size
%   that NOISE gives (rows x columns of X).
%
%   A large field is summed in blocks of columns, each small enough for the
%   processor's cache: the same bits as one sum over the whole field, in
%   about a quarter of the time. Coordinates with one element go whole to
%   NOISE with every block; coordinates of unequal sizes, which only a
%   NOISE that broadcasts takes, make one sum over the whole field.
%
%   Each layer is also shifted by a fixed amount per axis, so that the
%   layers' lattices do not line up: both noises are 0 (or nearly) at
%   every lattice point, and without the shift every layer would vanish at
%   the origin together.
%
%   Part of the noise package; the name carries the package's prefix so
%   that it cannot clash with another package's fractal_sum.
%
%   Example: six octaves of gradient noise on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 4, 256));
%     V = noise_fractal_sum(@gradnoise, 6, 2, 0.5, X, Y);
%     imwrite((V - min(V(:))) / (max(V(:)) - min(V(:))), 'fractal.png');   % full contrast
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE, NOISE_TILE, NOISE.

% Blocks of whole columns of about this many samples: every temporary of a
% block (coordinates, a layer, the sum) stays in the processor's cache,
% where whole-field temporaries would make fresh memory for every layer.
block_samples = 2 ^ 15;
field_rows = size(varargin{1}, 1);
field_columns = numel(varargin{1}) / max(field_rows, 1);
per_block = max(1, floor(block_samples / max(field_rows, 1)));
% Coordinates that a handle would broadcast against one another go whole.
same_count = cellfun(@(c) numel(c) == 1 || numel(c) == numel(varargin{1}), varargin);
if field_columns <= per_block || ~all(same_count)
  V = layer_sum(noise, octaves, lacunarity, gain, varargin);
  return;
end
V = [];
for first = 1:per_block:field_columns
  taken = first:min(first + per_block - 1, field_columns);
  block = varargin;
  for axis = 1:numel(block)
    if numel(block{axis}) > 1
      block{axis} = block{axis}(:, taken);   % a 2-D index folds trailing dimensions
    end
  end
  part = layer_sum(noise, octaves, lacunarity, gain, block);
  if isempty(V)   % a noise may give pages, as CELLNOISE's levels
    V = zeros(field_rows, field_columns, size(part, 3));
  end
  V(:, taken, :) = part;
end
end

% The sum itself; each element takes the same operations in the same order
% whether the field comes whole or in blocks.
function V = layer_sum(noise, octaves, lacunarity, gain, coordinates)
shift = [0.3183 0.5772 0.7071];   % per axis; any non-integer values will do
V = 0;
weight = 1;
total = 0;
for k = 0:octaves - 1
  frequency = lacunarity ^ k;
  scaled = cell(size(coordinates));
  for axis = 1:numel(coordinates)
    scaled{axis} = frequency * coordinates{axis} + k * shift(axis);
  end
  V = V + weight * noise(scaled{:});
  total = total + weight;
  weight = weight * gain;
end
V = V / total;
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
