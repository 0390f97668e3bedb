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
%     imwrite((V / 1.0364 + 1) / 2, 'fractal.png');
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE.

shift = [0.3183 0.5772 0.7071];   % per axis; any non-integer values will do
V = 0;
weight = 1;
total = 0;
for k = 0:octaves - 1
  frequency = lacunarity ^ k;
  coordinates = cell(size(varargin));
  for axis = 1:numel(varargin)
    coordinates{axis} = frequency * varargin{axis} + k * shift(axis);
  end
  V = V + weight * noise(coordinates{:});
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
